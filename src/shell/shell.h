#pragma once
// What the app shell gives the rooms, in room order: start-up, the menu,
// the waiting screen into a song, the song room's set-up and the waiting
// screen after Back. The app puts each room together.
#include <vector>

#include "platform/game.h"

namespace lirik::shell {

inline constexpr double kMenuHeight = 26200;  // below the last online row's label at 26041
inline constexpr Colour kMenuColour{0xF3, 0xF0, 0xFB};
inline constexpr Colour kDarkColour{0x12, 0x10, 0x2A};

// Each room's placed instances from the shell, in creation order.
std::vector<Placement> start_placements();
// The menu's defaults object comes first, so every other instance starts
// on fresh defaults; the shell's other menu objects follow.
std::vector<Placement> menu_defaults_placements();
std::vector<Placement> menu_placements();
std::vector<Placement> load_ads_placements();   // the waiting screen into a song
std::vector<Placement> load_ads5_placements();  // the waiting screen after Back

// Each room's set-up code.
void setup_room2(Game& game);
void setup_room_menu(Game& game);
void setup_room3(Game& game);
void setup_room_load_ads5(Game& game);

} // namespace lirik::shell
