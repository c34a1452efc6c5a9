#pragma once
// The online catalogue: fetches the catalogue files, swaps a genuine
// catalogue in, copies the files into the shared state every 15 frames,
// writes placeholder files and draws the info text.
//
//   kind                role                                      placed in
//   obj_read            periodic reader of the six files         room_menu
//   obj_download_algo   fetch, validation and swap               room_menu
//   obj_buat_ini        placeholder title file; unlock-failure   room_menu
//                       notice 30 frames after its alarm is set
//   write_lagu          four template files                      no room
//   obj_info_online     the info text                            the two waiting screens
#include <vector>

#include "platform/game.h"

namespace lirik::catalogue {

// Right after the defaults object: the reader's first pass then lands
// before the online rows are built.
std::vector<Placement> menu_placements();
// At the app's start, before the menu's reader first reads: a swap of the
// catalogue files that a stop (a kill, a crash) cut short is completed, so
// the live set is never part old, part new.
void start_up(Game& game);
// Over the dark waiting screens, where the white text reads and covers
// nothing the user needs.
std::vector<Placement> waiting_placements();

} // namespace lirik::catalogue
