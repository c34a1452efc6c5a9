#include "platform/sprite.h"

#include <deque>
#include <stdexcept>

namespace lirik {

namespace {
std::deque<SpriteDef>& table() {
    static std::deque<SpriteDef> t;
    return t;
}
} // namespace

int Sprites::add(SpriteDef def) {
    if (int id = find(def.name); id >= 0) return id;
    table().push_back(std::move(def));
    return static_cast<int>(table().size()) - 1;
}

int Sprites::find(std::string_view name) {
    auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name) return static_cast<int>(i);
    return -1;
}

const SpriteDef& Sprites::get(int id) {
    auto& t = table();
    if (id < 0 || static_cast<size_t>(id) >= t.size()) throw std::out_of_range("no such sprite");
    return t[static_cast<size_t>(id)];
}

int Sprites::count() { return static_cast<int>(table().size()); }

} // namespace lirik
