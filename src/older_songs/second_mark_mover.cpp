/*
 * Moves an object when the second counter equals a mark in a table whose flag is true. One latch
 * per mark position, as many as the longest table needs, is set on firing and never cleared here.
 */
#include "older_songs/second_mark_mover.h"

#include <algorithm>

#include "player/shared_values.h"

namespace lirik::older_songs {

SecondMarkMover::SecondMarkMover(const std::vector<content::SecondMarkTable>& tables) : tables_(tables) {
    size_t longest = 0;
    for (const content::SecondMarkTable& t : tables) longest = std::max(longest, t.marks.size());
    latches_.assign(longest, 0);
}

void SecondMarkMover::step(Instance& self) {
    const SharedState& g = self.global();
    const Value counter = g.get(shared::gerak);
    for (const content::SecondMarkTable& table : tables_) {
        if (!g.get(table.flag).is_true()) continue;
        // Stopping at 1 keeps the unsigned index from wrapping.
        for (size_t k = table.marks.size(); k >= 1; --k) {
            int& latch = latches_[k - 1];
            if (counter == Value(table.marks[k - 1]) && latch == 0) {
                self.y += kStanzaStep;
                latch = 1;
            }
        }
    }
}

} // namespace lirik::older_songs
