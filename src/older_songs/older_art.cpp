/*
 * Paints two card images in code and registers each as a sprite when its id is first asked for.
 * Both painters draw the same card, then add their own symbol at its right end and a note at its
 * left.
 */
#include "older_songs/older_art.h"

#include "platform/sprite.h"
#include "platform/canvas.h"

namespace lirik::older_songs::art {

namespace {

using paint::Canvas;
using paint::hex;
using paint::Paint;
using paint::Rgba;

// An older generation's look: warm amber on cream, beside the menu's violet.
constexpr Rgba kAmber = hex(0xE0912F), kRust = hex(0xC0562B), kGrey = hex(0x9A96A8);

void card(Canvas& c, Rgba from, Rgba to, Rgba face) {
    const double x = 3, y = 1, w = kButtonWidth, h = kButtonHeight, r = 14;
    c.soft_rounded_rect(x, y + 1.5, w, h, r, 2.5, hex(0x3A2410, 0.14f));
    c.rounded_rect(x, y, w, h, r, face);
    c.rounded_rect_outline(x, y, w, h, r, 1, hex(0xE9DCC8));
    double cx = x + w - 36, cy = y + h / 2;
    c.circle(cx, cy, 20, Paint::linear(from, to, cx - 20, cy - 20, cx + 20, cy + 20));
}

void paint_older_button(Canvas& c) {
    card(c, kAmber, kRust, hex(0xFFFBF3));
    // Repeats the circle's centre from card(), here (327, 33), so the two must change together.
    double cx = 3 + kButtonWidth - 36, cy = 1 + kButtonHeight / 2.0;
    double play[] = {cx - 5, cy - 9, cx + 10, cy, cx - 5, cy + 9};
    c.polygon(play, 3, hex(0xFFFFFF));
    c.note_icon(20, cy - 12, 24, kAmber);
}

void paint_sprite9(Canvas& c) {
    card(c, kGrey, kGrey, hex(0xF1F0F4));
    double cx = 3 + kButtonWidth - 36, cy = 1 + kButtonHeight / 2.0;
    // A padlock: shackle ring over a body.
    c.rounded_rect_outline(cx - 6, cy - 11, 12, 14, 6, 2.2, hex(0xFFFFFF));
    c.rounded_rect(cx - 8, cy - 3, 16, 12, 2.5, hex(0xFFFFFF));
    c.note_icon(20, cy - 12, 24, kGrey);
}

int add(const char* name, void (*paint)(Canvas&)) {
    // The card starts at (3, 1), so these sizes leave 3 on each side, 1 above and 3 below it for
    // the soft shadow.
    constexpr int w = kButtonWidth + 6, h = kButtonHeight + 4;
    return Sprites::add(SpriteDef::painted(name, w, h, 3, 1, 1, [paint](Canvas& c, int) { paint(c); }));
}

} // namespace

// The static id registers the sprite once; later calls return the same id.
int older_button() {
    static const int id = add("spr_tombol_lama", paint_older_button);
    return id;
}

int sprite9() {
    static const int id = add("sprite9", paint_sprite9);
    return id;
}

} // namespace lirik::older_songs::art
