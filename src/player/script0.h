#pragma once

namespace lirik::player {

// Run by both pause controls when a pause starts, before the audio is
// paused. The pause itself works through the pause flag; nothing waits on
// this routine.
void script0();

} // namespace lirik::player
