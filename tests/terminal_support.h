#pragma once
// What the tests of printed lines share: whether a line holds a byte that
// would act on a terminal.
#include <string_view>

namespace lirik::testing {

// A C0 control, DEL, a C1 control (as a lone byte or in UTF-8), or a byte
// that no UTF-8 lead byte comes before: what a terminal may act on.
inline bool acts_on_terminal(std::string_view line) {
    size_t follow = 0;  // continuation bytes still due
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) {
            if (follow == 0) return true;
            --follow;
            continue;
        }
        if (follow != 0 || c < 0x20 || c == 0x7f || c == 0xC0 || c == 0xC1 || c >= 0xF5) return true;
        if (c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) return true;
        follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    }
    return follow != 0;
}

} // namespace lirik::testing
