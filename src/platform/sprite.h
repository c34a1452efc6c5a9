#pragma once
// Sprites are drawn by code of ours: each has a size, an origin, a frame
// count and a painter that fills RGBA pixels for one frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lirik {

namespace paint {
class Canvas;
}

struct SpriteDef {
    std::string name;
    int width = 1, height = 1;  // units
    double xorigin = 0, yorigin = 0;
    int frames = 1;
    // Fills width*height pixels, row by row, as 0xAARRGGBB: the frame at unit size.
    std::function<void(uint32_t* pixels, int frame)> paint;
    // When set, paints the frame on a cleared canvas of width by height
    // units at any scale, so a larger window gets it painted at its own
    // size; without it the unit-size pixels are stretched.
    std::function<void(paint::Canvas& canvas, int frame)> draw;

    // A sprite painted on a canvas, at unit size and at any scale alike.
    static SpriteDef painted(std::string name, int width, int height, double xorigin, double yorigin, int frames,
                             std::function<void(paint::Canvas&, int)> draw);

    bool scalable() const { return static_cast<bool>(draw); }
    // Its size in pixels at a scale: the unit size when it cannot be scaled.
    int width_at(double scale) const;
    int height_at(double scale) const;
    // Fills width_at(scale) * height_at(scale) pixels with one frame.
    void paint_at(uint32_t* pixels, int frame, double scale) const;
};

class Sprites {
public:
    static int add(SpriteDef def);  // returns the sprite id; a name added twice keeps its first id
    static int find(std::string_view name);  // -1 when unknown
    static const SpriteDef& get(int id);
    static int count();
};

} // namespace lirik
