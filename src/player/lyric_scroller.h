#pragma once
// What both lyric scrollers share: the 100 once-only latches of the time
// marks. A change of kind hands them on, so the instance keeps its latches
// whichever kind it runs as.
#include <array>

#include "platform/game.h"

namespace lirik::player {

inline constexpr int kLatchCount = 100;

class LyricScroller : public Instance {
public:
    // a(k) is the latch of mark k, 1 to 100.
    int& a(int k) { return latches_[static_cast<size_t>(k - 1)]; }
    int a(int k) const { return latches_[static_cast<size_t>(k - 1)]; }
    void clear_latches() { latches_.fill(0); }
    void take_values(const Instance& from) override;

protected:
    // Mark k fires once: one line step down, latch set.
    void fire(int k);

private:
    std::array<int, kLatchCount> latches_{};
};

} // namespace lirik::player
