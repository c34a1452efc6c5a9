/*
 * Holds the parts of a value that depend on whether it is a real or a text: reading, equality and
 * printing.
 */
#include "platform/value.h"

#include <charconv>

namespace lirik {

const std::string& Value::text() const {
    static const std::string empty;
    return is_text() ? std::get<std::string>(v_) : empty;
}

bool operator==(const Value& a, const Value& b) {
    // Needed because a text's real() is 0: without it the real 0 would equal "abc".
    if (a.is_real() != b.is_real()) return false;
    if (a.is_real()) return real_eq(a.real(), b.real());
    return a.text() == b.text();
}

std::string format_real(double d) {
    if (d == 0) return "0";  // also folds -0
    char buf[64];
    // to_chars writes no terminating NUL, so r.ptr marks the end.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string Value::to_string() const { return is_real() ? format_real(real()) : text(); }

} // namespace lirik
