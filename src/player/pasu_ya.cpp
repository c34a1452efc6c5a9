#include "player/pasu_ya.h"

#include "player/obj_draw_pause.h"
#include "player/pause_flag.h"
#include "player/script0.h"
#include "player/song_room_art.h"

namespace lirik::player {

void PasuYa::on_create() {
    sprite_index = pause_button_sprite();
    depth = ObjDrawPause::kDepth + 1;  // just behind its icon
}

void PasuYa::keep_under_icon() {
    x = game().view().x + ObjDrawPause::kViewX;
    y = game().view().y + ObjDrawPause::kViewY;
}

void PasuYa::on_step() {
    keep_under_icon();
    image_index = paused(global()) ? 1 : 0;
}

void PasuYa::on_draw() {
    // Again after the view has moved in this frame, so the next frame's tap
    // finds the button where it is shown. Drawn in the draw alpha, so the
    // button fades out with the room.
    keep_under_icon();
    game().draw_sprite(sprite_index, static_cast<int>(image_index), x, y);
}

void PasuYa::on_release() {
    if (toggle_pause(global())) script0();
}

} // namespace lirik::player
