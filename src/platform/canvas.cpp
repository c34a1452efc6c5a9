/*
 * Paints shapes by sampling: a shape method supplies its bounds and a function for the signed
 * distance to its edge, both in units, and the shape template visits the pixels within, turns
 * distance into coverage and passes the paint's colour to put. Fills, cells and text end in put as
 * well, the one place where colours are blended into the pixel buffer. Each call blends over what
 * is already there, so the order of calls decides what lies on top.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/fonts.h"

namespace lirik::paint {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The ramp reaches blur to either side of the edge: with a blur of 4 the coverage is 1 at d = -4,
// 0.5 at 0 and 0 at 4. A blur of 0 takes the sharp edge, as smoothstep would divide by zero.
float soft_coverage(double d, double blur) {
    if (blur <= 0) return coverage(d);
    return static_cast<float>(1 - smoothstep(-blur, blur, d));
}

double rounded_box_sdf(double px, double py, double cx, double cy, double hw, double hh, double r) {
    // Measures the distance to a core box shrunk by r on each side, then takes r off, which rounds
    // the corners. A radius over half the shorter side is capped, giving a pill. At the centre of
    // a box with half sizes of 10 and r = 2, both q are -8 and the result is -8 - 2 = -10.
    r = std::min({r, hw, hh});
    double qx = std::abs(px - cx) - hw + r, qy = std::abs(py - cy) - hh + r;
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

} // namespace

Rgba over(Rgba src, Rgba dst) {
    // Straight alpha needs the weighted colours divided by the combined alpha, hence the early
    // return at zero. Half-opaque white over opaque black gives alpha 1 and grey 0.5.
    float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Rgba lerp(Rgba p, Rgba q, double t) {
    auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return {mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

double smoothstep(double e0, double e1, double v) {
    // The difference of e0 and e1 is a divisor, so they must not be equal.
    double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// d is in pixels: an edge through the pixel's centre gives 0.5, and half a pixel inside or outside
// gives full or no coverage.
float coverage(double d) { return static_cast<float>(std::clamp(0.5 - d, 0.0, 1.0)); }

Rgba Paint::at(double x, double y) const {
    if (!gradient) return from;
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    // The point is projected on the gradient's line: from (0, 0) to (0, 10), any point at y = 2.5
    // gets t = 0.25. Clamping extends the end colours past both points, and a line of no length
    // gives the from colour.
    double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
    auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

void Canvas::clear() { std::fill(px_, px_ + static_cast<size_t>(w_) * h_, 0u); }

void Canvas::fill(const Paint& p) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) put(x, y, p.at((x + 0.5) / s_, (y + 0.5) / s_), 1);
}

void Canvas::blend(int x, int y, Rgba c, float cov) {
    if (s_ == 1) {
        put(x, y, c, cov);
        return;
    }
    // Neighbouring cells share no pixel and leave none out.
    const int x0 = static_cast<int>(std::lround(x * s_)), x1 = static_cast<int>(std::lround((x + 1) * s_));
    // At a scale of 1.5, cell 0 takes pixels 0 and 1 and cell 1 takes pixel 2, as both round their
    // common edge to 2. Below a scale of 1 a cell may get no pixel at all.
    const int y0 = static_cast<int>(std::lround(y * s_)), y1 = static_cast<int>(std::lround((y + 1) * s_));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) put(px, py, c, cov);
}

void Canvas::put(int x, int y, Rgba c, float cov) {
    // Pixels outside the canvas are dropped here, which lets blend and text run past its edges
    // without clipping.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = c.a * cov;
    if (sa <= 0) return;
    uint32_t& d = px_[static_cast<size_t>(y) * w_ + x];
    float da = ((d >> 24) & 0xff) / 255.0f;
    float dr = ((d >> 16) & 0xff) / 255.0f, dg = ((d >> 8) & 0xff) / 255.0f, db = (d & 0xff) / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](float s, float dc) { return oa > 0 ? (s * sa + dc * da * (1 - sa)) / oa : 0.0f; };
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    d = (byte(oa) << 24) | (byte(mix(c.r, dr)) << 16) | (byte(mix(c.g, dg)) << 8) | byte(mix(c.b, db));
}

template <class Sdf>
void Canvas::shape(double l, double t, double r, double b, const Paint& p, Sdf sdf, double soft) {
    // The bounds and the distance are in units, the loop and the one pixel of soft edge in pixels.
    int x0 = std::max(0, static_cast<int>(std::floor((l - soft) * s_ - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor((t - soft) * s_ - 1)));
    int x1 = std::min(w_, static_cast<int>(std::ceil((r + soft) * s_ + 1)));
    int y1 = std::min(h_, static_cast<int>(std::ceil((b + soft) * s_ + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double cx = (x + 0.5) / s_, cy = (y + 0.5) / s_;
            double d = sdf(cx, cy);
            // A sharp distance is converted to pixels, so its edge is one pixel wide at any scale.
            // A blur stays in units and grows with the scale: 4 units at a scale of 2 reach 8
            // pixels to either side.
            float cov = soft > 0 ? soft_coverage(d, soft) : coverage(d * s_);
            if (cov > 0) put(x, y, p.at(cx, cy), cov);
        }
}

void Canvas::rounded_rect(double x, double y, double w, double h, double r, const Paint& p) {
    shape(x, y, x + w, y + h, p,
          [=](double px, double py) { return rounded_box_sdf(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r); });
}

void Canvas::rounded_rect_outline(double x, double y, double w, double h, double r, double width, const Paint& p) {
    shape(x, y, x + w, y + h, p, [=](double px, double py) {
        double d = rounded_box_sdf(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r);
        // Folds the distance about the middle of the band: with a width of 4, d = -2 becomes -2,
        // while d = 0 and d = -4 both become 0, the band's two edges.
        return std::abs(d + width / 2) - width / 2;
    });
}

void Canvas::soft_rounded_rect(double x, double y, double w, double h, double r, double blur, const Paint& p) {
    shape(
        x, y, x + w, y + h, p,
        [=](double px, double py) { return rounded_box_sdf(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r); }, blur);
}

void Canvas::ring(double cx, double cy, double radius, double width, const Paint& p) {
    shape(cx - radius, cy - radius, cx + radius, cy + radius, p, [=](double px, double py) {
        double d = std::hypot(px - cx, py - cy) - radius;
        return std::abs(d + width / 2) - width / 2;
    });
}

void Canvas::circle(double cx, double cy, double radius, const Paint& p) {
    shape(cx - radius, cy - radius, cx + radius, cy + radius, p,
          [=](double px, double py) { return std::hypot(px - cx, py - cy) - radius; });
}

void Canvas::soft_circle(double cx, double cy, double radius, double blur, const Paint& p) {
    shape(
        cx - radius, cy - radius, cx + radius, cy + radius, p,
        [=](double px, double py) { return std::hypot(px - cx, py - cy) - radius; }, blur);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, double angle, const Paint& p) {
    double c = std::cos(angle), s = std::sin(angle), m = std::max(rx, ry);
    shape(cx - m, cy - m, cx + m, cy + m, p, [=](double px, double py) {
        double dx = px - cx, dy = py - cy;
        double u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
        // An approximate distance: the point is turned into the ellipse's axes, measured against a
        // unit circle and scaled by the smaller radius. It is right along the short axis but too
        // small along the long one, where the edge comes out softer. Both radii must be above
        // zero, since they are divisors.
        return (std::hypot(u, v) - 1) * std::min(rx, ry);
    });
}

void Canvas::polygon(const double* xy, int n, const Paint& p) {
    if (n < 3) return;
    double area = 0, l = xy[0], t = xy[1], r = xy[0], b = xy[1];
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Sums twice the signed area; its sign tells which way the points run, so that the normals
        // below point outwards for either direction.
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
        l = std::min(l, xy[2 * i]), r = std::max(r, xy[2 * i]);
        t = std::min(t, xy[2 * i + 1]), b = std::max(b, xy[2 * i + 1]);
    }
    double sign = area > 0 ? 1 : -1;
    shape(l, t, r, b, p, [=](double px, double py) {
        // The largest distance over the edges decides: a point is inside when it lies behind all
        // of them, which holds for convex polygons alone.
        double d = -1e9;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            double ex = xy[2 * j] - xy[2 * i], ey = xy[2 * j + 1] - xy[2 * i + 1];
            double len = std::hypot(ex, ey);
            // A repeated point makes an edge with no direction, whose length would be a zero
            // divisor.
            if (len == 0) continue;
            // Outward normal: to the right of the edge for a clockwise (in y-down terms) polygon.
            double nx = sign * ey / len, ny = -sign * ex / len;
            d = std::max(d, (px - xy[2 * i]) * nx + (py - xy[2 * i + 1]) * ny);
        }
        return d;
    });
}

void Canvas::rounded_triangle(const double* xy, double r, const Paint& p) {
    double l = std::min({xy[0], xy[2], xy[4]}), t = std::min({xy[1], xy[3], xy[5]});
    double rt = std::max({xy[0], xy[2], xy[4]}), b = std::max({xy[1], xy[3], xy[5]});
    // The rounding is added outside the given points, so the painted triangle reaches r beyond its
    // edges, unlike rounded_rect, which stays within its box.
    shape(l - r, t - r, rt + r, b + r, p, [=](double x, double y) {
        // The exact distance to the triangle, less r.
        double best = 1e9;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            double ax = xy[2 * i], ay = xy[2 * i + 1];
            double bx = xy[(2 * i + 2) % 6], by = xy[(2 * i + 3) % 6];
            double ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
            // The nearest place on the edge, held between its two ends; the corners must differ,
            // or the divisor is zero.
            double k = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            best = std::min(best, std::hypot(wx - ex * k, wy - ey * k));
            // Relies on clockwise points: in the other order inside would be false everywhere, and
            // just a band along the edges would be painted.
            if (ex * wy - ey * wx < 0) inside = false;
        }
        return (inside ? -best : best) - r;
    });
}

void Canvas::wave(double base, double amp, double period, double phase, const Paint& p) {
    shape(0, base - amp, width(), height(), p, [=](double px, double py) {
        // Uses the height above the curve instead of the true distance, so steep slopes get a
        // harder edge. amp must not be negative, as base - amp is taken as the top of the band.
        return base + amp * std::sin(2 * kPi * px / period + phase) - py;
    });
}

void Canvas::note_icon(double x, double y, double s, const Paint& p) {
    auto X = [&](double f) { return x + f * s; };
    auto Y = [&](double f) { return y + f * s; };
    // Heads, stems and beam are separate shapes that overlap, so a translucent paint comes out
    // denser where they meet.
    ellipse(X(0.27), Y(0.80), 0.17 * s, 0.125 * s, -0.45, p);
    ellipse(X(0.77), Y(0.70), 0.17 * s, 0.125 * s, -0.45, p);
    double stem = 0.065 * s;
    rounded_rect(X(0.425) - stem, Y(0.22), stem, 0.58 * s, stem / 3, p);
    rounded_rect(X(0.925) - stem, Y(0.12), stem, 0.58 * s, stem / 3, p);
    double beam[] = {X(0.425) - stem, Y(0.22), X(0.925), Y(0.10), X(0.925), Y(0.25), X(0.425) - stem, Y(0.37)};
    polygon(beam, 4, p);
}

bool Canvas::text(std::string_view utf8, bool bold, int size, double x, double cy, Rgba colour, bool centred) {
    // The glyphs' coverage as a mask; the painter blends it in the colour.
    const int pixel_size = s_ == 1 ? size : std::max(1, static_cast<int>(std::lround(size * s_)));
    std::optional<Fonts::Mask> mask = Fonts::render_mask(utf8, bold, pixel_size);
    if (!mask) return false;
    // The mask is already in pixels, so x is scaled before half the mask's width comes off.
    // Rounding the corner puts each mask value on exactly one pixel.
    int ox = static_cast<int>(std::lround(centred ? x * s_ - mask->w / 2.0 : x * s_));
    int oy = static_cast<int>(std::lround(cy * s_ - mask->h / 2.0));
    for (int y = 0; y < mask->h; ++y)
        for (int x = 0; x < mask->w; ++x)
            put(ox + x, oy + y, colour, mask->alpha[static_cast<size_t>(y) * mask->w + x] / 255.0f);
    return true;
}

} // namespace lirik::paint
