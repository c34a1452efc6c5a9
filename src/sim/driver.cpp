/*
 * Turns finger and key calls into one FrameInput per frame; press, move and release only store
 * state, which the game sees at the next frame().
 */
#include "sim/driver.h"

namespace lirik::sim {

void Driver::frame() {
    FrameInput in;
    in.touch_down = down_;
    in.raw_x = in.gui_x = x_;
    in.raw_y = in.gui_y = y_;
    if (!keys_.empty()) {
        in.keys = std::move(keys_.front());
        keys_.pop_front();
    }
    game_.run_frame(in);
}

void Driver::frames(long n) {
    for (long i = 0; i < n; ++i) frame();
}

void Driver::press(double x, double y) {
    down_ = true;
    x_ = x;
    y_ = y;
}

void Driver::move(double x, double y) {
    x_ = x;
    y_ = y;
}

void Driver::release() { down_ = false; }

void Driver::tap(double x, double y) {
    press(x, y);
    frame();
    release();
    frame();
}

void Driver::key(Key k) {
    while (keys_.size() < 2) keys_.emplace_back();
    // Slots 0 and 1 are the next two frames, so keys queued before a frame share them.
    keys_[0].push_back({k, true});
    keys_[1].push_back({k, false});
}

} // namespace lirik::sim
