#include "shell/obj_scroll.h"

#include "shell/shared_values.h"

namespace lirik::shell {

void ObjScroll::on_create() {
    scroll = false;
    prevy = 0;
    a = 14;
    SharedState& g = global();
    const Value top = game().room_height() - kViewHeight;
    if (g.get(shared::scrol100) > top) g.set(shared::scrol100, top);
    // The lower bound is applied last: in a room shorter than the view it wins.
    if (g.get(shared::scrol100) < Value(0)) g.set(shared::scrol100, 0);
    game().view().y = g.get(shared::scrol100).real();
}

void ObjScroll::on_press_anywhere() { global().set(shared::scrol100, game().touch_room_y() - kPressBelowTop); }

void ObjScroll::on_begin_step() {
    const TouchState& t = game().touch();
    ViewRect& v = game().view();
    if (scroll) {
        if (t.down) {
            // One room unit per display pixel: the content follows the finger.
            double top = v.y - (t.raw_y - prevy);
            if (real_lt(top, 0)) top = 0;
            if (real_gt(top + v.h, game().room_height())) top = game().room_height() - v.h;
            v.y = top;
            prevy = t.raw_y;
        }
        if (t.released) {
            prevy = 0;
            scroll = false;
        }
    } else if (t.pressed) {
        scroll = true;
        prevy = t.raw_y;
    }
    if (t.pressed) a = prevy;
    // Release handlers run before this step, so they read what the last held frame left.
    global().set(shared::mousebisa1, real_eq(prevy, a) ? shared::kTapAllowed : 0);
}

} // namespace lirik::shell
