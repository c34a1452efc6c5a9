#include "platform/shared_state.h"

namespace lirik {

const Value& SharedState::get(std::string_view name) const {
    static const Value zero(0.0);
    auto it = values_.find(name);
    return it == values_.end() ? zero : it->second;
}

Value& SharedState::operator[](std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Value(0.0)).first;
    return it->second;
}

bool SharedState::has(std::string_view name) const { return values_.find(name) != values_.end(); }

} // namespace lirik
