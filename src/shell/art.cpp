/*
 * Paints a set of interface images in code and hands out their sprite ids. Most are registered on
 * the first call of their function, which keeps the id in a static and returns it from then on.
 * The toast differs: its size follows its text, so every call registers a sprite. Painters draw
 * from back to front in the sprite's own coordinates, so the size and origin given at registration
 * must agree with the numbers inside the painter.
 */
#include "shell/art.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/gui.h"
#include "platform/sprite.h"

namespace lirik::shell::art {

using namespace paint;

namespace {

// The full-screen images are as large as the GUI.
constexpr int kW = static_cast<int>(kGuiWidth), kH = static_cast<int>(kGuiHeight);

// The palette beyond the accent (art.h): soft lavender whites, and deep
// night blues for the dark screens.
constexpr Rgba kTeal = hex(0x2EC4B6);
constexpr Rgba kWhiteC = hex(0xFFFFFF);

// Works on its own copy, so the palette constant passed in keeps its alpha.
Rgba with_alpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// Registers a single-frame sprite; the lambda drops the frame number, which these painters do not
// need.
int add(const char* name, int w, int h, double xo, double yo, void (*paint)(Canvas&)) {
    return Sprites::add(SpriteDef::painted(name, w, h, xo, yo, 1, [paint](Canvas& c, int) { paint(c); }));
}

void paint_row_button(Canvas& c) {
    // The plate starts at (3, 1), the same point `row_button` gives as the origin, so placing the
    // sprite places the plate's corner and the margin around it is left for the shadow.
    const double x = 3, y = 1, w = kRowWidth, h = kRowHeight, r = 16;
    c.soft_rounded_rect(x, y + 1.5, w, h, r, 2.5, hex(0x2A1B5C, 0.12f));
    c.rounded_rect(x, y, w, h, r, Paint::linear(hex(0xFFFFFF), hex(0xFAF8FF), 0, y, 0, y + h));
    c.rounded_rect_outline(x, y, w, h, r, 1, hex(0xE4DEF3));
    c.rounded_rect(x + 10, y + 17, 5, h - 34, 2.5, Paint::linear(kViolet, kPink, 0, y + 17, 0, y + h - 17));
    double cx = x + w - 40, cy = y + h / 2;
    c.soft_circle(cx, cy + 1.5, 22, 2, hex(0x6D4AFF, 0.25f));
    c.circle(cx, cy, 22, Paint::linear(kViolet, kPurple, cx - 22, cy - 22, cx + 22, cy + 22));
    // The corners' x offsets, -6, +11 and -6, average to about 0, so the triangle's centre of mass
    // lies on the circle's centre.
    double play[] = {cx - 6, cy - 10, cx + 11, cy, cx - 6, cy + 10};
    c.polygon(play, 3, kWhiteC);
}

void paint_bottom_bar(Canvas& c) {
    // The body is the lowest 48 units, and everything above it holds only the shadow.
    const double top = kBarHeight - 48;  // a soft shadow above the bar's body
    c.wash([top](double, double y) {
        // Deepest at the body: 0.07 on the row above it.
        float a = y < top ? 0.07f * static_cast<float>(y + 0.5) / static_cast<float>(top) : 0.0f;
        return hex(0x2A1B5C, a);
    });
    c.rounded_rect(0, top, c.width(), kBarHeight - top, 0, Paint::linear(hex(0xFFFFFF), hex(0xF3F0FB), 0, top, 0, kBarHeight));
    c.rounded_rect(0, top, c.width(), 1, 0, hex(0xE2DCF0));
    // The app's name at the left; the banner takes the middle.
    const double mid = (top + kBarHeight) / 2;
    c.circle(44, mid, 15, Paint::linear(kViolet, kPurple, 29, mid - 15, 59, mid + 15));
    c.note_icon(44 - 9, mid - 9.5, 18, kWhiteC);
    c.text_left("Lirik Lagu", true, 17, 68, mid, hex(0x3A2C7A));
}

void paint_menu_cover(Canvas& c) {
    c.fill(Paint::linear(hex(0x2B1A74), hex(0x8A2BB0), 0, 0, c.width(), c.height()));
    c.soft_circle(700, 70, 170, 150, hex(0xFF5FA2, 0.45f));
    c.soft_circle(120, 470, 190, 160, hex(0x4FC3F7, 0.28f));
    c.circle(425, 200, 78, hex(0xFFFFFF, 0.10f));
    // With a radius of 78, half its side, this square outline is a circle. Its centre is 347 + 78
    // = 425 and 122 + 78 = 200, so it rims the disc drawn before it.
    c.rounded_rect_outline(347, 122, 156, 156, 78, 2, hex(0xFFFFFF, 0.35f));
    c.note_icon(425 - 48, 200 - 50, 96, kWhiteC);
    c.text_centred("Lirik Lagu", true, 44, 425, 335, kWhiteC);
    c.text_centred("Nyanyi bersama liriknya", false, 20, 425, 382, hex(0xFFFFFF, 0.78f));
}

void paint_backdrop19(Canvas& c) {
    // The fill comes first because the glows are translucent and need it beneath them.
    c.fill(Paint::linear(hex(0xF8F6FE), hex(0xECE7F8), 0, 0, 0, c.height()));
    c.soft_circle(820, 30, 170, 130, hex(0xC9B8FF, 0.35f));
    c.soft_circle(30, 480, 190, 150, hex(0xFFC6E0, 0.30f));
}

void paint_backdrop20(Canvas& c) {
    c.fill(Paint::linear(hex(0x1B1446), hex(0x0A0A1D), 0, 0, 0, c.height()));
    c.soft_circle(690, 110, 170, 170, with_alpha(kViolet, 0.40f));
    c.soft_circle(110, 430, 160, 150, with_alpha(kPink, 0.20f));
}

void paint_backdrop21(Canvas& c) {
    c.fill(Paint::linear(hex(0x0E1A2E), hex(0x1A0F33), 0, 0, c.width(), c.height()));
    c.soft_circle(150, 100, 170, 160, with_alpha(kTeal, 0.24f));
    c.soft_circle(740, 420, 180, 170, with_alpha(kPurple, 0.30f));
}

void paint_sprite4(Canvas& c) {
    const double x = 6, y = 4, w = 300, h = 52;
    c.soft_rounded_rect(x, y + 2, w, h, h / 2, 5, hex(0x2A1B5C, 0.22f));
    c.rounded_rect(x, y, w, h, h / 2, Paint::linear(kViolet, kPurple, x, 0, x + w, 0));
    c.note_icon(x + 70, y + 14, 24, kWhiteC);
    // The title sits 16 right of the chip's middle to leave room for the note at its left.
    c.text_centred("Lirik Lagu", true, 22, x + w / 2 + 16, y + h / 2, kWhiteC);
}

void paint_sprite8(Canvas& c) {
    // Each gradient starts at the wave's first number less its second, here 140 - 12 = 128, and
    // ends at 250, the sprite's height. Change these numbers together.
    c.wave(140, 12, 700, 0.0, Paint::linear(with_alpha(kViolet, 0.30f), with_alpha(kViolet, 0.06f), 0, 128, 0, 250));
    c.wave(170, 16, 520, 1.7, Paint::linear(with_alpha(kPink, 0.22f), with_alpha(kPink, 0.04f), 0, 154, 0, 250));
    c.wave(205, 10, 900, 3.1, Paint::linear(with_alpha(kPurple, 0.20f), with_alpha(kPurple, 0.05f), 0, 195, 0, 250));
    // The emblem stands low enough that the catalogue's info text, centred
    // on the room (up to three lines), does not run into it.
    const double cy = 84;
    c.circle(425, cy, 46, hex(0xFFFFFF, 0.10f));
    c.rounded_rect_outline(379, cy - 46, 92, 92, 46, 2, hex(0xFFFFFF, 0.45f));
    c.note_icon(425 - 27, cy - 29, 54, kWhiteC);
}

void paint_toast(Canvas& c) {
    // Must equal the margin in `toast`, which adds it to both sides of the sprite's size. The
    // plate is then sized from the canvas, so one painter serves every toast.
    const double m = 4;  // room for the shadow
    double w = c.width() - 2 * m, h = c.height() - 2 * m;
    c.soft_rounded_rect(m, m + 2, w, h, 18, 4, hex(0x2A1B5C, 0.18f));
    c.rounded_rect(m, m, w, h, 18, hex(0xFFFFFF, 0.94f));
    c.rounded_rect_outline(m, m, w, h, 18, 1, hex(0xDCD4F2));
}

} // namespace

int toast(const std::string& notice, double text_width, int lines) {
    const double m = 4;
    // A text 200.3 wide gives 201 + 48 + 8 = 257, which leaves about 24 of plate on either side of
    // the text.
    int w = static_cast<int>(std::ceil(text_width)) + 48 + 2 * static_cast<int>(m);
    int h = static_cast<int>(std::ceil(lines * Fonts::shared().line_height(4) + 2 * kToastPad + 2 * m));
    return Sprites::add(
        SpriteDef::painted("spr_toast_" + notice, w, h, w / 2.0, kToastPad + m, 1, [](Canvas& c, int) { paint_toast(c); }));
}

int row_button() {
    static const int id = add("spr_tombol_lagu", kRowWidth + 6, kRowHeight + 4, 3, 1, paint_row_button);
    return id;
}

int bottom_bar() {
    static const int id = add("spr_bg_bawah", kW, kBarHeight, kW / 2, kBarAboveOrigin, paint_bottom_bar);
    return id;
}

int menu_cover() {
    static const int id = add("spr_bkg_menu", kW, kH, 0, 0, paint_menu_cover);
    return id;
}

int backdrop(int n) {
    // The first call registers all three backdrops, whichever number it asks for; a number without
    // a backdrop returns -1.
    static const int b19 = add("background19", kW, kH, 0, 0, paint_backdrop19);
    static const int b20 = add("background20", kW, kH, 0, 0, paint_backdrop20);
    static const int b21 = add("background21", kW, kH, 0, 0, paint_backdrop21);
    switch (n) {
    case 19: return b19;
    case 20: return b20;
    case 21: return b21;
    default: return -1;
    }
}

int sprite4() {
    // The chip's middle lands on the view's middle when its origin is
    // placed 431 units from the view's left.
    static const int id = add("sprite4", 312, 62, 6 + 150 + 6, 30, paint_sprite4);
    // The chip's middle is at 6 + 150 = 156 and the origin at 162, so placed at 431 the middle
    // falls on 431 - 162 + 156 = 425, half of 850. The origin's y, 30, is the chip's top 4 plus
    // half its height, 26.
    return id;
}

int sprite8() {
    // Covers the full width but half the height, which is why its painter's gradients stop at 250.
    static const int id = add("sprite8", kW, kH / 2, 0, 0, paint_sprite8);
    return id;
}

} // namespace lirik::shell::art
