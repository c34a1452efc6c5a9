#include "online_list/figure.h"

namespace lirik::online_list {

std::optional<long long> download_figure(double size, double progress) {
    if (!(size > 0) || !(progress > 0)) return std::nullopt;
    // Byte counts: whole numbers, far below the range where 100 * p overflows.
    auto s = static_cast<long long>(size), p = static_cast<long long>(progress);
    if (s <= 0 || p <= 0) return std::nullopt;
    if (p >= s) return 100;
    return (100 * p + s - 1) / s;
}

} // namespace lirik::online_list
