/*
 * Compares an instance's box with the view; touching an edge counts as inside.
 */
#include "online_list/leave_view.h"

namespace lirik::online_list {

bool outside_view(const Instance& i) {
    const ViewRect& v = i.game().view();
    Instance::Box b = i.box();
    return b.r < v.x || b.l > v.x + v.w || b.b < v.y || b.t > v.y + v.h;
}

} // namespace lirik::online_list
