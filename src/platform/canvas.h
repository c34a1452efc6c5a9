#pragma once
// The painter for sprites painted by code: shapes drawn by signed
// distance, so every edge is anti-aliased by its pixel coverage, blended
// source-over into straight-alpha 0xAARRGGBB pixels.
#include <cstdint>
#include <string_view>

namespace lirik::paint {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
};
// 0xRRGGBB with an opacity.
constexpr Rgba hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Source over destination, both straight alpha.
Rgba over(Rgba src, Rgba dst);
Rgba lerp(Rgba from, Rgba to, double t);
// 0 below e0, 1 above e1, a smooth S between.
double smoothstep(double e0, double e1, double v);
// Coverage of a pixel by a shape whose signed distance (negative inside)
// at the pixel's centre is d: one pixel of soft edge.
float coverage(double d);

// A colour, or a linear gradient between two points.
struct Paint {
    Rgba from, to;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 1;
    bool gradient = false;

    Paint(Rgba c) : from(c), to(c) {}
    static Paint linear(Rgba from, Rgba to, double x0, double y0, double x1, double y1) {
        Paint p(from);
        p.to = to;
        p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
        p.gradient = true;
        return p;
    }
    Rgba at(double x, double y) const;
};

// Shapes are given in units; a canvas of w by h pixels at a scale of s
// pixels per unit is w / s by h / s units, so one painter paints a sprite
// at any size with every edge at the target's own resolution.
class Canvas {
public:
    Canvas(uint32_t* pixels, int w, int h, double scale = 1) : px_(pixels), w_(w), h_(h), s_(scale > 0 ? scale : 1) {}
    double width() const { return w_ / s_; }  // units
    double height() const { return h_ / s_; }
    double scale() const { return s_; }

    void clear();
    void fill(const Paint& p);  // the whole canvas
    // Blends the one-unit cell at (x, y) with the given coverage (0..1).
    void blend(int x, int y, Rgba c, float coverage);

    void rounded_rect(double x, double y, double w, double h, double r, const Paint& p);
    // A ring of the given width along the inside of a rounded rectangle.
    void rounded_rect_outline(double x, double y, double w, double h, double r, double width, const Paint& p);
    // A blurred rounded rectangle, for soft shadows and glows.
    void soft_rounded_rect(double x, double y, double w, double h, double r, double blur, const Paint& p);
    // A ring of the given width along the inside of a circle.
    void ring(double cx, double cy, double radius, double width, const Paint& p);
    void circle(double cx, double cy, double radius, const Paint& p);
    void soft_circle(double cx, double cy, double radius, double blur, const Paint& p);
    void ellipse(double cx, double cy, double rx, double ry, double angle, const Paint& p);
    // A convex polygon, points in order.
    void polygon(const double* xy, int points, const Paint& p);
    // A triangle (points clockwise on screen) with its corners rounded by r.
    void rounded_triangle(const double* xy, double r, const Paint& p);
    // A band under the curve y = base + amp * sin(2 pi x / period + phase), down to the canvas bottom.
    void wave(double base, double amp, double period, double phase, const Paint& p);

    // Blends colour_at(x, y), taken at each pixel's centre (in units), over the whole canvas.
    template <class F>
    void wash(F&& colour_at) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) put(x, y, colour_at((x + 0.5) / s_, (y + 0.5) / s_), 1);
    }

    // A beamed pair of eighth notes in a box of size s whose top-left is (x, y).
    void note_icon(double x, double y, double s, const Paint& p);

    // Text in one of the DejaVu faces (bold or not) at a size in units, centred on cx with its
    // vertical middle at cy; returns false when the font cannot be opened.
    bool text_centred(std::string_view utf8, bool bold, int size, double cx, double cy, Rgba colour) {
        return text(utf8, bold, size, cx, cy, colour, true);
    }
    // The same, starting at x.
    bool text_left(std::string_view utf8, bool bold, int size, double x, double cy, Rgba colour) {
        return text(utf8, bold, size, x, cy, colour, false);
    }

private:
    void put(int px, int py, Rgba c, float coverage);  // one pixel
    bool text(std::string_view utf8, bool bold, int size, double x, double cy, Rgba colour, bool centred);
    template <class Sdf>
    void shape(double l, double t, double r, double b, const Paint& p, Sdf sdf, double soft = 0);

    uint32_t* px_;
    int w_, h_;  // pixels
    double s_;   // pixels per unit
};

} // namespace lirik::paint
