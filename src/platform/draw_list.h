#pragma once
// What a frame draws, recorded as a list that a renderer (window or
// off-screen image) turns into pixels. Room items are in room units and
// go through the frame's view; screen items are in display pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui.h"

namespace lirik {

struct Colour {
    uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Colour, Colour) = default;
};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};

struct DrawItem {
    enum class Kind { Sprite, Text, Rect };
    Kind kind = Kind::Sprite;
    bool screen = false;  // display pixels instead of room units
    double x = 0, y = 0;  // sprite: where its origin lands; text/rect: top-left
    double w = 0, h = 0;  // rect size
    double xscale = 1, yscale = 1;
    double alpha = 1;  // already clamped to [0, 1]
    Colour colour = kWhite;
    int sprite_id = -1;
    int frame = 0;
    int font = 0;
    std::string text;  // one laid-out line

    static DrawItem rect(double x, double y, double w, double h, Colour c, double alpha = 1, bool screen = false) {
        DrawItem it;
        it.kind = Kind::Rect;
        it.x = x;
        it.y = y;
        it.w = w;
        it.h = h;
        it.colour = c;
        it.alpha = alpha;
        it.screen = screen;
        return it;
    }
    static DrawItem sprite(int sprite, int frame, double x, double y, double xscale = 1, double yscale = 1,
                           double alpha = 1) {
        DrawItem it;
        it.kind = Kind::Sprite;
        it.sprite_id = sprite;
        it.frame = frame;
        it.x = x;
        it.y = y;
        it.xscale = xscale;
        it.yscale = yscale;
        it.alpha = alpha;
        return it;
    }
    static DrawItem line(double x, double y, std::string text, int font, Colour c, double alpha = 1,
                         bool screen = false) {
        DrawItem it;
        it.kind = Kind::Text;
        it.x = x;
        it.y = y;
        it.text = std::move(text);
        it.font = font;
        it.colour = c;
        it.alpha = alpha;
        it.screen = screen;
        return it;
    }
};

struct ViewRect {
    double x = 0, y = 0, w = kGuiWidth, h = kGuiHeight;
};

class DrawList {
public:
    void clear() { items.clear(); }
    std::vector<DrawItem> items;
    ViewRect view;           // the view of the frame
    Colour background{0, 0, 0};
};

} // namespace lirik
