#include "shell/obj_bkg_menu.h"

#include "shell/art.h"
#include "shell/depths.h"

namespace lirik::shell {

void ObjBkgMenu::on_create() {
    a = kStart;
    sprite_index = art::menu_cover();
    depth = kDepthCover;
}

void ObjBkgMenu::on_step() {
    image_alpha = a;
    x = 0;
    y = game().view().y;
    a -= kStep;
    // With the tolerance, the value that 75 steps leave next to 0 is not below it.
    if (real_lt(a, 0)) game().destroy(this);
}

} // namespace lirik::shell
