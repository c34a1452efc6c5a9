/*
 * Builds the order once, on the first call, from four counted runs, and hands every caller a
 * reference to that same array.
 */
#include "online_player/online_song_order.h"

namespace lirik::online_player {

const std::array<int, shared::kOnlineSongs>& online_song_order() {
    static const std::array<int, shared::kOnlineSongs> order = [] {
        std::array<int, shared::kOnlineSongs> out{};
        std::size_t i = 0;
        // The runs write 100, 50, 50 and 100 entries, 300 in all; the array must hold that many,
        // as i is not checked.
        for (int n = 100; n >= 1; --n) out[i++] = n;
        for (int n = 200; n >= 102; n -= 2) out[i++] = n;
        for (int n = 101; n <= 199; n += 2) out[i++] = n;
        for (int n = 300; n >= 201; --n) out[i++] = n;
        return out;
    }();
    return order;
}

} // namespace lirik::online_player
