#include "player/object46.h"

namespace lirik::player {

double Object46::speed_now() { return 2.0 * game().room_speed() * game().device().last_frame_us() / 1000000.0; }

void Object46::on_create() { hspeed = speed_now(); }

void Object46::on_step() {
    // A frame the system held the app in is not measured: the speed of the
    // frame before stays.
    double v = speed_now();
    if (!game().device().app_paused()) hspeed = v;
}

} // namespace lirik::player
