#include "player/song_room_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/game.h"
#include "platform/sprite.h"
#include "player/lyric_object.h"

namespace lirik::player {

namespace {

struct Rgba {
    double r, g, b, a;  // 0..1, straight alpha
};

uint32_t pack(Rgba c) {
    auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return q(c.a) << 24 | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

// Source over destination, both straight alpha.
Rgba over(Rgba src, Rgba dst) {
    double a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Rgba lerp(Rgba p, Rgba q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

double smoothstep(double e0, double e1, double v) {
    double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Coverage of a shape given by its signed distance (negative inside), one
// pixel of soft edge: anti-aliasing without supersampling.
double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

double sd_circle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double sd_round_box(double x, double y, double cx, double cy, double hw, double hh, double r) {
    double qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// A triangle with rounded corners: the exact distance to the triangle, less r.
double sd_round_triangle(double x, double y, const std::array<double, 6>& v, double r) {
    double best = 1e9;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        double ax = v[2 * i], ay = v[2 * i + 1];
        double bx = v[(2 * i + 2) % 6], by = v[(2 * i + 3) % 6];
        double ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
        double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
        if (ex * wy - ey * wx < 0) inside = false;  // the vertices run clockwise on screen
    }
    return (inside ? -best : best) - r;
}

constexpr Rgba kClear{0, 0, 0, 0};
// The app's violet accent lights the button while the song is paused.
constexpr Rgba kViolet{0x6D / 255.0, 0x4A / 255.0, 1.0, 1};
constexpr Rgba kPurple{0xB4 / 255.0, 0x4C / 255.0, 1.0, 1};

template <class F>
void each_pixel(uint32_t* px, int w, int h, F&& colour_at) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) px[j * w + i] = pack(colour_at(i + 0.5, j + 0.5));
}

} // namespace

void paint_pause_button(uint32_t* px, int frame) {
    const double c = kButtonSize / 2.0, r = c - 3;
    each_pixel(px, kButtonSize, kButtonSize, [&](double x, double y) {
        // A soft shadow a little below the plate.
        double sd = sd_circle(x, y, c, c + 1.5, r + 1);
        Rgba out{0, 0, 0, 0.35 * (1 - smoothstep(-2, 3, sd))};
        double d = sd_circle(x, y, c, c, r);
        double t = (y - (c - r)) / (2 * r);  // 0 at the plate's top, 1 at its bottom
        Rgba plate = frame == 0 ? lerp(Rgba{1, 1, 1, 0.22}, Rgba{1, 1, 1, 0.10}, t)
                                : lerp(kViolet, kPurple, t);
        plate.a *= coverage(d);
        out = over(plate, out);
        // A thin light rim catches the eye without a hard outline.
        double rim = std::abs(d + 0.75) - 0.75;
        out = over(Rgba{1, 1, 1, (frame == 0 ? 0.35 : 0.45) * coverage(rim)}, out);
        return out;
    });
}

void paint_pause_icon(uint32_t* px, int frame) {
    const double c = kButtonSize / 2.0;
    each_pixel(px, kButtonSize, kButtonSize, [&](double x, double y) {
        double d;
        Rgba ink{1, 1, 1, 1};
        if (frame == 0) {
            // Two rounded bars: the song plays, a tap pauses it.
            d = std::min(sd_round_box(x, y, c - 7, c, 4, 12, 2.5), sd_round_box(x, y, c + 7, c, 4, 12, 2.5));
        } else {
            // A rounded play triangle, nudged right to sit in the circle's optical centre.
            d = sd_round_triangle(x, y, {c - 8, c - 13, c + 14, c, c - 8, c + 13}, 2.5);
        }
        ink.a *= coverage(d);
        return ink.a > 0 ? ink : kClear;
    });
}

void paint_song_backdrop(uint32_t* px, int /*frame*/) {
    const int w = static_cast<int>(kGuiWidth), h = static_cast<int>(kGuiHeight);
    const Rgba top{0.05, 0.06, 0.14, 1}, bottom{0.11, 0.06, 0.18, 1};
    const double band_top = kLyricTop - 10, band_bottom = kLyricTop + 44;  // the line now sung
    each_pixel(px, w, h, [&](double x, double y) {
        Rgba c = lerp(top, bottom, y / h);
        // A broad glow above the centre lifts the page; the corners fall away.
        double gx = (x - w / 2.0) / (w * 0.6), gy = (y - h * 0.35) / (h * 0.8);
        double glow = std::exp(-(gx * gx + gy * gy) * 2.2);
        c = over(Rgba{0.30, 0.26, 0.55, 0.22 * glow}, c);
        double vx = (x - w / 2.0) / (w / 2.0), vy = (y - h / 2.0) / (h / 2.0);
        c = over(Rgba{0, 0, 0, 0.35 * smoothstep(0.55, 1.45, std::sqrt(vx * vx + vy * vy))}, c);
        // The reading band: a quiet lighter strip with soft ends and edges.
        double edge = smoothstep(band_top - 14, band_top + 6, y) * (1 - smoothstep(band_bottom - 6, band_bottom + 14, y));
        double ends = 1 - smoothstep(0.55, 0.98, std::abs(x - w / 2.0) / (w / 2.0));
        c = over(Rgba{0.55, 0.60, 1.0, 0.09 * edge * ends}, c);
        c.a = 1;
        return c;
    });
}

int pause_button_sprite() {
    static const int id = Sprites::add({"spr_pasu_ya", kButtonSize, kButtonSize, 0, 0, 2, paint_pause_button});
    return id;
}

int sprite5() {
    static const int id = Sprites::add({"sprite5", kButtonSize, kButtonSize, 0, 0, 2, paint_pause_icon});
    return id;
}

int song_backdrop_sprite() {
    static const int id = Sprites::add({"spr_song_backdrop", static_cast<int>(kGuiWidth), static_cast<int>(kGuiHeight),
                                        0, 0, 1, paint_song_backdrop});
    return id;
}

} // namespace lirik::player
