/*
 * Draws the backdrop at the view's corner, so it stays still on screen while the view scrolls.
 */
#include "player/obj_song_backdrop.h"

#include "player/song_room_art.h"

namespace lirik::player {

void ObjSongBackdrop::on_create() { depth = kDepth; }

void ObjSongBackdrop::on_draw() { game().draw_sprite(song_backdrop_sprite(), 0, game().view().x, game().view().y); }

} // namespace lirik::player
