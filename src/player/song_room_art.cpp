#include "player/song_room_art.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/game.h"
#include "platform/sprite.h"
#include "shell/art.h"

namespace lirik::player {

using namespace paint;

namespace {

// The app's violet accent lights the button while the song is paused.
using shell::art::kPurple;
using shell::art::kViolet;
constexpr Rgba kWhite{1, 1, 1, 1};

} // namespace

void paint_pause_button(Canvas& cv, int frame) {
    const double c = kButtonSize / 2.0, r = c - 3;
    // A soft shadow a little below the plate.
    cv.soft_circle(c, c + 1.5, r + 1.5, 2.5, Rgba{0, 0, 0, 0.35f});
    Paint plate = frame == 0 ? Paint::linear(Rgba{1, 1, 1, 0.22f}, Rgba{1, 1, 1, 0.10f}, 0, c - r, 0, c + r)
                             : Paint::linear(kViolet, kPurple, 0, c - r, 0, c + r);
    cv.circle(c, c, r, plate);
    // A thin light rim catches the eye without a hard outline.
    cv.ring(c, c, r, 1.5, Rgba{1, 1, 1, frame == 0 ? 0.35f : 0.45f});
}

void paint_pause_icon(Canvas& cv, int frame) {
    const double c = kButtonSize / 2.0;
    if (frame == 0) {
        // Two rounded bars: the song plays, a tap pauses it.
        cv.rounded_rect(c - 11, c - 12, 8, 24, 2.5, kWhite);
        cv.rounded_rect(c + 3, c - 12, 8, 24, 2.5, kWhite);
    } else {
        // A rounded play triangle, nudged right to sit in the circle's optical centre.
        const double tri[] = {c - 8, c - 13, c + 14, c, c - 8, c + 13};
        cv.rounded_triangle(tri, 2.5, kWhite);
    }
}

void paint_song_backdrop(Canvas& cv, int /*frame*/) {
    const int w = static_cast<int>(kGuiWidth), h = static_cast<int>(kGuiHeight);
    cv.fill(Paint::linear(Rgba{0.05f, 0.06f, 0.14f, 1}, Rgba{0.11f, 0.06f, 0.18f, 1}, 0, 0, 0, h));
    // A broad glow above the centre lifts the page; the corners fall away.
    cv.wash([&](double x, double y) {
        double gx = (x - w / 2.0) / (w * 0.6), gy = (y - h * 0.35) / (h * 0.8);
        return Rgba{0.30f, 0.26f, 0.55f, static_cast<float>(0.22 * std::exp(-(gx * gx + gy * gy) * 2.2))};
    });
    cv.wash([&](double x, double y) {
        double vx = (x - w / 2.0) / (w / 2.0), vy = (y - h / 2.0) / (h / 2.0);
        return Rgba{0, 0, 0, static_cast<float>(0.35 * smoothstep(0.55, 1.45, std::sqrt(vx * vx + vy * vy)))};
    });
}

int pause_button_sprite() {
    static const int id = Sprites::add(SpriteDef::painted("spr_pasu_ya", kButtonSize, kButtonSize, 0, 0, 2, paint_pause_button));
    return id;
}

int sprite5() {
    static const int id = Sprites::add(SpriteDef::painted("sprite5", kButtonSize, kButtonSize, 0, 0, 2, paint_pause_icon));
    return id;
}

int song_backdrop_sprite() {
    static const int id = Sprites::add(SpriteDef::painted("spr_song_backdrop", static_cast<int>(kGuiWidth),
                                                          static_cast<int>(kGuiHeight), 0, 0, 1, paint_song_backdrop));
    return id;
}

} // namespace lirik::player
