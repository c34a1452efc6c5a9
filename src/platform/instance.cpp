/*
 * Keeps the table of object kinds by name and implements the parts of an instance that are common
 * to all kinds: default drawing, the bounding box, and copying and comparing the common values.
 * Kinds are told apart by address, so a registered Kind is neither moved nor replaced here.
 */
#include "platform/instance.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/game.h"
#include "platform/sprite.h"

namespace lirik {

namespace {
struct Registry {
    // The unique_ptr keeps a Kind's address fixed, and std::less<> lets find() search by
    // string_view without building a string.
    std::map<std::string, std::unique_ptr<Kind>, std::less<>> by_name;
};
Registry& registry() {
    // Built on the first call, so kinds can register during static initialisation in any order.
    static Registry r;
    return r;
}
} // namespace

const Kind& Kinds::add(std::string name, std::function<std::unique_ptr<Instance>()> make, std::string log_as) {
    auto& r = registry();
    if (auto it = r.by_name.find(name); it != r.by_name.end()) return *it->second;
    auto k = std::make_unique<Kind>();
    k->name = name;
    k->make = std::move(make);
    k->log_as = std::move(log_as);
    // Taken before the insertion, so the first kind gets 0.
    k->index = static_cast<int>(r.by_name.size());
    const Kind& ref = *k;
    r.by_name.emplace(std::move(name), std::move(k));
    return ref;
}

const Kind* Kinds::find(std::string_view name) {
    auto& r = registry();
    auto it = r.by_name.find(name);
    return it == r.by_name.end() ? nullptr : it->second.get();
}

SharedState& Instance::global() const { return game_->global(); }

void Instance::on_draw() {
    if (visible && sprite_index >= 0) game_->draw_self(*this);
}

Instance::Box Instance::box_at(double px, double py) const {
    if (sprite_index < 0) return {px, py, px, py};
    const SpriteDef& s = Sprites::get(sprite_index);
    double l = px - s.xorigin * image_xscale;
    double t = py - s.yorigin * image_yscale;
    double r = l + s.width * image_xscale;
    double b = t + s.height * image_yscale;
    // A negative scale mirrors the box: width 10, origin 2, scale -1 at px 100 gives l 102 and r
    // 92, swapped to 92..102.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}

// Identity (kind, game, id) and the active and alive flags stay the target's own. A field added
// here belongs in same_common() too.
void Instance::copy_common(const Instance& o) {
    x = o.x;
    y = o.y;
    xstart = o.xstart;
    ystart = o.ystart;
    sprite_index = o.sprite_index;
    image_index = o.image_index;
    image_xscale = o.image_xscale;
    image_yscale = o.image_yscale;
    image_alpha = o.image_alpha;
    depth = o.depth;
    visible = o.visible;
    hspeed = o.hspeed;
    alarm = o.alarm;
}

namespace {
// Bit for bit, so that a NaN left as it was still counts as unchanged.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

bool Instance::same_common(const Instance& o) const {
    return same(x, o.x) && same(y, o.y) && same(xstart, o.xstart) && same(ystart, o.ystart) &&
           sprite_index == o.sprite_index && same(image_index, o.image_index) &&
           same(image_xscale, o.image_xscale) && same(image_yscale, o.image_yscale) &&
           same(image_alpha, o.image_alpha) && same(depth, o.depth) && visible == o.visible &&
           same(hspeed, o.hspeed) && alarm == o.alarm;
}

} // namespace lirik
