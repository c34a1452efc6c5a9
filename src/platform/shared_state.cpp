/*
 * Finds values by name and numbers each access that could write, from one rising counter, so that
 * refresh can tell its own last write from a later one.
 */
#include "platform/shared_state.h"

namespace lirik {

const Value& SharedState::get(std::string_view name) const {
    static const Value zero(0.0);
    auto it = values_.find(name);
    return it == values_.end() ? zero : it->second.value;
}

Value& SharedState::operator[](std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Entry{Value(0.0)}).first;
    it->second.mark = ++marks_;
    return it->second.value;
}

// If this call left mark 5, the next one returns early while the entry still has 5, but writes
// again once operator[] has made it 6.
void SharedState::refresh(std::string_view name, const Value& v, unsigned long long& mark) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Entry{}).first;
    else if (mark != 0 && it->second.mark == mark) return;
    it->second.value = v;
    mark = it->second.mark = ++marks_;
}

bool SharedState::has(std::string_view name) const { return values_.find(name) != values_.end(); }

} // namespace lirik
