#pragma once
// The online song list: the 300 rows below the menu's built-in rows.
//
// | kind             | role                                          | room      | placed |
// |------------------|-----------------------------------------------|-----------|--------|
// | `obj_buat_kotak` | builds the rows; alarms for the unlock road   | room_menu | yes    |
// | `obj_play_v2`    | row button: row state, tap, download, figure  | room_menu | no     |
// | `object28`       | title label: list number and catalogue title  | room_menu | no     |
#include <vector>

#include "platform/game.h"

namespace lirik::online_list {

// What the online list places in the menu room.
std::vector<Placement> menu_placements();

} // namespace lirik::online_list
