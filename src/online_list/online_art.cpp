#include "online_list/online_art.h"

#include "online_list/rows.h"
#include "platform/canvas.h"
#include "platform/sprite.h"
#include "shell/art.h"

namespace lirik::online_list::art {

namespace {

using paint::Canvas;
using paint::hex;
using paint::Paint;
using paint::Rgba;

using shell::art::kPink;
using shell::art::kPurple;
using shell::art::kViolet;
constexpr Rgba kWhite = hex(0xFFFFFF);

// The button's disc, drawn round although the button is stretched by
// kButtonYScale: everything is painted squashed by the same factor.
constexpr double kCx = 63, kCy = 36, kR = 24;
constexpr double sy(double dy) { return kCy + dy / kButtonYScale; }  // a height dy below the disc's middle

void disc(Canvas& c, const Paint& fill, Rgba shadow) {
    c.ellipse(kCx, sy(2), kR + 1.5, (kR + 1.5) / kButtonYScale, 0, shadow);
    c.ellipse(kCx, kCy, kR, kR / kButtonYScale, 0, fill);
}

void paint_not_downloaded(Canvas& c) {
    disc(c, Paint::linear(kViolet, kPink, kCx - kR, sy(-kR), kCx + kR, sy(kR)), hex(0x6D4AFF, 0.22f));
    // A down arrow over a tray line.
    c.rounded_rect(kCx - 2.5, sy(-12), 5, 14 / kButtonYScale, 2.5, kWhite);
    double head[] = {kCx - 8, sy(0), kCx + 8, sy(0), kCx, sy(8)};
    c.polygon(head, 3, kWhite);
    c.rounded_rect(kCx - 10, sy(11), 20, 3.5 / kButtonYScale, 1.5, kWhite);
}

void paint_downloading(Canvas& c) {
    // A light disc in a violet ring: the figure is drawn on it in black.
    disc(c, Paint::linear(kViolet, kPurple, kCx - kR, 0, kCx + kR, 0), hex(0x6D4AFF, 0.18f));
    c.ellipse(kCx, kCy, kR - 3.5, (kR - 3.5) / kButtonYScale, 0, hex(0xF6F3FF));
}

void paint_downloaded(Canvas& c) {
    disc(c, Paint::linear(kViolet, kPurple, kCx - kR, sy(-kR), kCx + kR, sy(kR)), hex(0x6D4AFF, 0.25f));
    double play[] = {kCx - 6, sy(-10), kCx + 11, sy(0), kCx - 6, sy(10)};
    c.polygon(play, 3, kWhite);
}

void paint_locked(Canvas& c) {
    disc(c, Paint::linear(hex(0x5B5570), hex(0x3A3550), kCx - kR, sy(-kR), kCx + kR, sy(kR)), hex(0x2A1B5C, 0.22f));
    // A padlock: the shackle as a stadium ring, the body over its lower half.
    c.rounded_rect_outline(kCx - 6.5, sy(-12), 13, 18 / kButtonYScale, 6.5, 3, kWhite);
    c.rounded_rect(kCx - 10, sy(-2), 20, 14 / kButtonYScale, 3, hex(0xFFC857));
    c.ellipse(kCx, sy(4), 2.2, 2.2 / kButtonYScale, 0, hex(0x3A3550));
}

void paint_frame(Canvas& c, int frame) {
    switch (frame) {
    case kFrameNotDownloaded: paint_not_downloaded(c); break;
    case kFrameDownloading: paint_downloading(c); break;
    case kFrameDownloaded: paint_downloaded(c); break;
    default: paint_locked(c); break;
    }
}

void paint_card(Canvas& c) {
    const double x = 3, y = 1, w = shell::art::kRowWidth, h = shell::art::kRowHeight, r = 16;
    c.soft_rounded_rect(x, y + 1.5, w, h, r, 2.5, hex(0x2A1B5C, 0.12f));
    c.rounded_rect(x, y, w, h, r, Paint::linear(hex(0xFFFFFF), hex(0xFAF8FF), 0, y, 0, y + h));
    c.rounded_rect_outline(x, y, w, h, r, 1, hex(0xE4DEF3));
    // The online rows' accent runs pink to violet, the other way round from the built-in rows'.
    c.rounded_rect(x + 10, y + 17, 5, h - 34, 2.5, Paint::linear(kPink, kViolet, 0, y + 17, 0, y + h - 17));
}

} // namespace

int row_button() {
    static const int id =
        Sprites::add(SpriteDef::painted("spr_play_v2", kButtonWidth, kButtonHeight, 0, 0, 4, paint_frame));
    return id;
}

int label_card() {
    constexpr int w = shell::art::kRowWidth + 6, h = shell::art::kRowHeight + 4;
    // The card's left edge lines up with the built-in rows' cards.
    static const int id = Sprites::add(SpriteDef::painted("spr_judul_online", w, h, kLabelX - shell::art::kRowX,
                                                          kCardAboveLabel, 1, [](Canvas& c, int) { paint_card(c); }));
    return id;
}

} // namespace lirik::online_list::art
