/*
 * Draws the pause sprite, its frame chosen by the shared pause flag.
 */
#include "player/obj_draw_pause.h"

#include "player/pause_flag.h"
#include "player/song_room_art.h"

namespace lirik::player {

void ObjDrawPause::on_draw() {
    // Recomputed at each draw so the sprite keeps its place as the view moves.
    x = game().view().x + kViewX;
    y = game().view().y + kViewY;
    game().draw_sprite(sprite5(), paused(global()) ? 1 : 0, x, y);
}

} // namespace lirik::player
