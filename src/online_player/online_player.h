#pragma once
// What the online song player gives the song room: its two objects, both
// placed for every song, built-in or online.
//
// | kind               | role                                       | room  | placed |
// |--------------------|--------------------------------------------|-------|--------|
// | `obj_song_online`  | plays the chosen online song, draws its lyric | room3 | yes  |
// | `obj_periksa_data` | the data check at frame 15                 | room3 | yes    |
#include <vector>

#include "platform/game.h"

namespace lirik::online_player {

std::vector<Placement> song_room_placements();

} // namespace lirik::online_player
