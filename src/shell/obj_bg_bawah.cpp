/*
 * Centres the bar across the room and keeps its origin 470 units below the view's top.
 */
#include "shell/obj_bg_bawah.h"

#include "shell/art.h"
#include "shell/depths.h"

namespace lirik::shell {

void ObjBgBawah::on_create() {
    sprite_index = art::bottom_bar();
    depth = kDepthBottomBar;
}

void ObjBgBawah::on_step() {
    x = game().room_width() / 2;
    y = game().view().y + kBelowViewTop;
}

} // namespace lirik::shell
