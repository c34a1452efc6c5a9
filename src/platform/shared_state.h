#pragma once
// The shared state: one flat record of named values that outlives rooms.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/value.h"

namespace lirik {

// A family of shared values, prefix<n>: named once, like a single value
// (each subsystem's shared_values.h), so a mistyped name does not compile.
struct SharedFamily {
    std::string_view prefix;
    std::string operator()(int n) const { return std::string(prefix) + std::to_string(n); }
};

class SharedState {
public:
    // Reads a value; a name never written reads as the real 0.
    const Value& get(std::string_view name) const;
    Value& operator[](std::string_view name);
    void set(std::string_view name, Value v) { (*this)[name] = std::move(v); }
    bool has(std::string_view name) const;
    void clear() { values_.clear(); }

    // Writes v unless the value still holds what this same call wrote last
    // time (`mark` is the caller's memory of that write, 0 for none): a copy
    // of many values that nobody else touched skips the copying, and a value
    // that other code wrote in between is replaced all the same. Any access
    // that could write a value counts as a write.
    void refresh(std::string_view name, const Value& v, unsigned long long& mark);

    // Families: fam("judul", 7) names "judul7".
    static std::string fam(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
    const Value& get(std::string_view prefix, int n) const { return get(fam(prefix, n)); }
    void set(std::string_view prefix, int n, Value v) { set(fam(prefix, n), std::move(v)); }
    const Value& get(SharedFamily f, int n) const { return get(f(n)); }
    void set(SharedFamily f, int n, Value v) { set(f(n), std::move(v)); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        Value value;
        unsigned long long mark = 0;  // changes at every access that could write the value
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> values_;
    unsigned long long marks_ = 0;
};

} // namespace lirik
