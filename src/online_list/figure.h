#pragma once
// The percentage drawn over a downloading row.
#include <optional>
#include <string>

namespace lirik::online_list {

// The whole-number ceiling of 100 * progress / size, computed in integers
// and capped at 100 (57 of 57 is 100, 999,999 of 1,000,000 too); none
// while either count is 0 or below.
std::optional<long long> download_figure(double size, double progress);

} // namespace lirik::online_list
