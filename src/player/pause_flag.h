#pragma once
// The pause flag `jalan`: true while the song is paused.
#include "platform/shared_state.h"
#include "player/shared_values.h"

namespace lirik::player {

inline bool paused(const SharedState& g) { return g.get(shared::jalan).is_true(); }

// Flips the flag and says whether the song is now paused.
inline bool toggle_pause(SharedState& g) {
    bool now = !paused(g);
    g[shared::jalan] = now;
    return now;
}

} // namespace lirik::player
