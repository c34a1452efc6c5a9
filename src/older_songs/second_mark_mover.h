#pragma once
// The second-mark mover of kupinang_kau and tercipta_untukku: for each
// song flag of its table list that is true, it moves its object one stanza
// step down the room in the frame in which the second counter equals a
// mark whose latch is clear. Equality, so a mark already passed never
// fires; the latches belong to positions, shared by all tables.
#include <string_view>
#include <vector>

#include "content/older.h"
#include "platform/game.h"

namespace lirik::older_songs {

inline constexpr double kStanzaStep = 250;

class SecondMarkMover {
public:
    // The object's tables, in the order they are tested; none moves nothing.
    explicit SecondMarkMover(const std::vector<content::SecondMarkTable>& tables);

    // Runs once a frame in the object's step.
    void step(Instance& self);

    // The latch of position k (from 1), the object's value `a<k+1>`.
    int latch(int k) const { return latches_.at(static_cast<size_t>(k - 1)); }
    int positions() const { return static_cast<int>(latches_.size()); }

private:
    const std::vector<content::SecondMarkTable>& tables_;
    std::vector<int> latches_;  // as long as the longest table
};

} // namespace lirik::older_songs
