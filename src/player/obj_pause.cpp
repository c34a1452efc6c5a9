#include "player/obj_pause.h"

#include "player/pause_flag.h"
#include "player/script0.h"
#include "player/shared_values.h"

namespace lirik::player {

void ObjPause::on_alarm(int n) {
    if (n != 0 || paused(global())) return;  // a period ended while paused stops the counting
    global()[shared::gerak] = global().get(shared::gerak).real() + 1;
    alarm[0] = kPeriod;
}

void ObjPause::on_key_release(Key key) {
    if (key != Key::K) return;
    // A resume by the key starts the counting anew.
    if (paused(global())) alarm[0] = kPeriod;
    if (toggle_pause(global())) script0();
}

} // namespace lirik::player
