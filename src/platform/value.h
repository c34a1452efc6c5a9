#pragma once
// A shared value: a 64-bit real or a text. Reals compare with a small
// tolerance so that sums of steps like 0.02 land where people expect.
#include <string>
#include <string_view>
#include <variant>

namespace lirik {

inline constexpr double kTolerance = 1e-5;

inline bool real_eq(double a, double b) { return (a > b ? a - b : b - a) < kTolerance; }
inline bool real_lt(double a, double b) { return a < b && !real_eq(a, b); }
inline bool real_gt(double a, double b) { return a > b && !real_eq(a, b); }
inline bool real_le(double a, double b) { return !real_gt(a, b); }
inline bool real_ge(double a, double b) { return !real_lt(a, b); }

class Value {
public:
    Value() : v_(0.0) {}
    Value(double d) : v_(d) {}
    Value(int i) : v_(static_cast<double>(i)) {}
    Value(bool b) : v_(b ? 1.0 : 0.0) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}

    bool is_real() const { return std::holds_alternative<double>(v_); }
    bool is_text() const { return !is_real(); }
    // A text reads as 0 where a number is needed, as the runtime has always done.
    double real() const { return is_real() ? std::get<double>(v_) : 0.0; }
    const std::string& text() const;

    // Equality: reals within the tolerance; texts exactly; a text never equals a real.
    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }
    // Ordering is defined for reals only; a text is neither below nor above anything.
    friend bool operator<(const Value& a, const Value& b) { return a.is_real() && b.is_real() && real_lt(a.real(), b.real()); }
    friend bool operator>(const Value& a, const Value& b) { return a.is_real() && b.is_real() && real_gt(a.real(), b.real()); }
    friend bool operator<=(const Value& a, const Value& b) { return a.is_real() && b.is_real() && real_le(a.real(), b.real()); }
    friend bool operator>=(const Value& a, const Value& b) { return a.is_real() && b.is_real() && real_ge(a.real(), b.real()); }

    // True only for a real equal to 1 (booleans are the reals 1 and 0).
    bool is_true() const { return is_real() && real_eq(real(), 1.0); }

    // Shortest text that reads back as the same value (reals), or the text itself.
    std::string to_string() const;

private:
    std::variant<double, std::string> v_;
};

// Shortest decimal form of a real that parses back to the same double, locale-free.
std::string format_real(double d);

} // namespace lirik
