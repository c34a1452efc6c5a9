#pragma once
// Sprites are drawn by code of ours: each has a size, an origin, a frame
// count and a painter that fills RGBA pixels for one frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lirik {

struct SpriteDef {
    std::string name;
    int width = 1, height = 1;
    double xorigin = 0, yorigin = 0;
    int frames = 1;
    // Fills width*height pixels, row by row, as 0xAARRGGBB.
    std::function<void(uint32_t* pixels, int frame)> paint;
};

class Sprites {
public:
    static int add(SpriteDef def);  // returns the sprite id; a name added twice keeps its first id
    static int find(std::string_view name);  // -1 when unknown
    static const SpriteDef& get(int id);
    static int count();
};

} // namespace lirik
