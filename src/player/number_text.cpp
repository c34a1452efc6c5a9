/*
 * Turns numbers into display text: 3 gives "3", 2.5 gives "2.50".
 */
#include "player/number_text.h"

#include <cmath>
#include <cstdio>

namespace lirik::player {

std::string number_text(const Value& v) {
    if (v.is_text()) return v.text();
    double d = v.real();
    char buf[64];
    // Whole numbers from 1e15 up take the two-decimal form too.
    if (std::floor(d) == d && std::abs(d) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", d);
    else
        std::snprintf(buf, sizeof buf, "%.2f", d);
    return buf;
}

std::string two_digits(int n) {
    std::string s = std::to_string(n);
    // Counts characters, so -5 stays "-5".
    return s.size() == 1 ? "0" + s : s;
}

} // namespace lirik::player
