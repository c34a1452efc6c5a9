/*
 * Turns a row's exact height back into its song, and a song into its video slot.
 */
#include "online_list/rows.h"

#include <cmath>

namespace lirik::online_list {

std::optional<int> song_at(double y, double base) {
    double q = (y - base) / kRowPitch;
    // With base 2001, y 2161 gives q 2, so song 2; y 2121 gives 1.5, so none.
    if (q < 1 || q > kSongs || q != std::floor(q)) return std::nullopt;
    int n = static_cast<int>(q);
    // Exactly that position, not merely close to it.
    if (base + kRowPitch * n != y) return std::nullopt;
    return n;
}

std::optional<int> video_slot_of(int n) {
    for (int k = 1; k <= kVideoSlotCount; ++k)
        if (kVideoSlots[static_cast<size_t>(k - 1)] == n) return k;
    return std::nullopt;
}

} // namespace lirik::online_list
