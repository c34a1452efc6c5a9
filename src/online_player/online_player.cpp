/*
 * Places the player, which starts the chosen streams on its first alarm, and the check that judges
 * playback at frame 15.
 */
#include "online_player/online_player.h"

#include "online_player/obj_periksa_data.h"
#include "online_player/obj_song_online.h"

namespace lirik::online_player {

std::vector<Placement> song_room_placements() {
    return {
        {&kind_of<ObjSongOnline>(), 0, 0, {}},
        {&kind_of<ObjPeriksaData>(), 0, 0, {}},
    };
}

} // namespace lirik::online_player
