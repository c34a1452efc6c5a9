/*
 * Holds the sprite definitions in one process-wide table, where a sprite's id is its index, and
 * paints single frames at unit size or at a scale. A canvas painter given to painted serves both
 * sizes, and paint_at fills as many pixels as width_at and height_at report, so callers size their
 * buffer with those first.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "platform/canvas.h"

namespace lirik {

namespace {
// A deque leaves its elements in place when it grows at the end, so references handed out by get
// outlive later calls of add.
std::deque<SpriteDef>& table() {
    static std::deque<SpriteDef> t;
    return t;
}
// Pixels enough for the whole scaled image; the margin keeps a product
// such as 850 * 1.2 that lands a hair above a whole number from adding a column.
int scaled_size(int units, double scale) {
    // 10 units at scale 1.25 are 12.5 and give 13 pixels; the outer max keeps a tiny scale from
    // giving 0.
    return std::max(1, static_cast<int>(std::ceil(std::max(1, units) * scale - 1e-6)));
}

} // namespace

SpriteDef SpriteDef::painted(std::string name, int width, int height, double xorigin, double yorigin, int frames,
                             std::function<void(paint::Canvas&, int)> draw) {
    SpriteDef def{std::move(name), width, height, xorigin, yorigin, frames, nullptr, std::move(draw)};
    // Captures a copy of the painter, because def itself leaves this function.
    def.paint = [width, height, d = def.draw](uint32_t* px, int frame) {
        paint::Canvas c(px, std::max(1, width), std::max(1, height));
        c.clear();
        d(c, frame);
    };
    return def;
}

int SpriteDef::width_at(double scale) const { return scalable() ? scaled_size(width, scale) : std::max(1, width); }

int SpriteDef::height_at(double scale) const { return scalable() ? scaled_size(height, scale) : std::max(1, height); }

void SpriteDef::paint_at(uint32_t* px, int frame, double scale) const {
    if (!scalable() || scale == 1) {
        // With neither painter set, the pixels stay as the caller left them.
        if (paint) paint(px, frame);
        return;
    }
    paint::Canvas c(px, width_at(scale), height_at(scale), scale);
    c.clear();
    draw(c, frame);
}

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
