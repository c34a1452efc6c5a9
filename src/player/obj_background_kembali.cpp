#include "player/obj_background_kembali.h"

#include "shell/room_names.h"

namespace lirik::player {

void ObjBackgroundKembali::on_create() {
    depth = kDepth;
    a = 1;
    b = 1;
}

void ObjBackgroundKembali::on_step() {
    a -= kStep;
    game().audio().set_master_volume(b);
    b -= kStep;
    // After 50 steps a is 0 within the tolerance, not below it: the room
    // changes in the 51st.
    if (real_lt(a, 0)) game().goto_room(rooms::kLoadAdsBack);
}

void ObjBackgroundKembali::on_draw() {
    game().draw_set_alpha(a);
    game().draw_set_colour(kWhite);
}

} // namespace lirik::player
