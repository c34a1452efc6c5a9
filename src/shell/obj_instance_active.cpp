/*
 * Each step activates instances within the view's rectangle, widened 200 units per side.
 */
#include "shell/obj_instance_active.h"

namespace lirik::shell {

void ObjInstanceActive::on_step() {
    const ViewRect& v = game().view();
    game().activate_region(v.x - kMargin, v.y - kMargin, v.w + 2 * kMargin, v.h + 2 * kMargin, true);
}

} // namespace lirik::shell
