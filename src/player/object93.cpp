/*
 * The alarm is set again even while paused, so counting resumes without help.
 */
#include "player/object93.h"

#include "player/pause_flag.h"

namespace lirik::player {

void Object93::on_alarm(int n) {
    if (n != 0) return;
    alarm[0] = kPeriod;
    if (!paused(global())) x += 1;
}

} // namespace lirik::player
