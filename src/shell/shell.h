#pragma once
// The app shell's rooms, in room order: start-up, the menu, the waiting
// screen into a song, the song room and the waiting screen after Back.
#include <vector>

#include "platform/game.h"

namespace lirik::shell {

inline constexpr double kMenuHeight = 26200;  // below the last online row's label at 26041
inline constexpr Colour kMenuColour{0xF3, 0xF0, 0xFB};
inline constexpr Colour kDarkColour{0x12, 0x10, 0x2A};

void add_rooms(Game& game);

// The menu room's placed instances, in creation order. The defaults
// object comes first, so every other instance starts on fresh defaults.
std::vector<Placement> menu_placements();

// Each room's set-up code.
void setup_room2(Game& game);
void setup_room_menu(Game& game);
void setup_room3(Game& game);
void setup_room_load_ads5(Game& game);

} // namespace lirik::shell
