/*
 * Moves the lyrics down a line per fired mark and carries the latches across a change of kind.
 */
#include "player/lyric_scroller.h"

#include "player/lyric_object.h"

namespace lirik::player {

void LyricScroller::take_values(const Instance& from) {
    if (auto* s = dynamic_cast<const LyricScroller*>(&from)) latches_ = s->latches_;
}

void LyricScroller::fire(int k) {
    // The latch is not tested here, so a repeated call moves another line.
    y += kLineStep;
    a(k) = 1;
}

} // namespace lirik::player
