#pragma once
// What the app shell gives the rooms, in room order: start-up, the menu,
// the waiting screen into a song, the song room's set-up and the waiting
// screen after Back. The app puts each room together.
//
// Its kinds (file named after each):
//   kind                      role                                         room            placed
//   object90                  moves on from start-up, keeps the screen on  room2           yes
//   obj_glbal                 gives the shared values their defaults       room_menu       yes, first
//   obj_scroll                drags the view, writes the tap permission    room_menu       yes
//   obj_bg_bawah              the bottom bar under the banner              room_menu       yes
//   obj_instance_active       wakes sleeping instances near the view       room_menu       yes
//   obj_bkg_menu              the fade-in cover                            room_menu       yes
//   draw_back                 the light backdrop (a backdrop painter)      room_menu       yes
//   obj_draw_judul            the 25 row labels                            room_menu       yes
//   obj_tempat_tombol         becomes a row's button in its creation code  room_menu       yes, 25
//   tmb_blitu ... (25)        the menu song buttons, one rule over a table room_menu       by the above
//   obj_show_message ... (8)  the notices, one rule over a table           room_menu       created
//   back_ground               picks one of the two dark backdrops          waiting screens yes
//   object82, object94        the dark backdrops (backdrop painters)       waiting screens created
//   background_versi2         the waves (a backdrop painter)               waiting screens yes
//   object72                  the title chip (a backdrop painter)          waiting screens yes
//   load_ads                  the waiting screen into a song               room_load_ads   yes
//   load_ads124               the waiting screen after Back                room_load_ads5  yes
//   object29                  moves up 2 units when created                none            no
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

// The set-up code of each room that has one.
void setup_room2(Game& game);
void setup_room_menu(Game& game);
void setup_room3(Game& game);

} // namespace lirik::shell
