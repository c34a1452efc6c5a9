#pragma once
// The pause flag `jalan`: true while the song is paused.
#include "platform/shared_state.h"

namespace lirik::player {

inline bool paused(const SharedState& g) { return g.get("jalan").is_true(); }

// Flips the flag and says whether the song is now paused.
inline bool toggle_pause(SharedState& g) {
    bool now = !paused(g);
    g["jalan"] = now;
    return now;
}

} // namespace lirik::player
