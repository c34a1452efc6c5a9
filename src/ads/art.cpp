/*
 * Paints the unlock dialog's box and its answer buttons in code, and registers each as a sprite
 * the first time its id is asked for. The id is kept in a function-local static, so later calls
 * return it without registering again. Both sprites go through one helper that pads the image by
 * the shadow margin and shifts the origin to match, so callers can place them by their unpadded
 * sizes.
 */
#include "ads/art.h"

#include "platform/sprite.h"
#include "platform/canvas.h"
#include "shell/art.h"

namespace lirik::ads::art {

namespace {

using paint::Canvas;
using paint::hex;
using paint::Paint;

using shell::art::kPurple;
using shell::art::kViolet;
constexpr auto kShadow = hex(0x2A1B5C, 0.25f);
constexpr double kMargin = 6;  // room for the shadow around each image

void paint_box(Canvas& c) {
    const double x = kMargin, y = kMargin, w = kBoxWidth, h = kBoxHeight, r = 22;
    c.soft_rounded_rect(x, y + 3, w, h, r, 5, kShadow);
    c.rounded_rect(x, y, w, h, r, Paint::linear(hex(0xFFFFFF), hex(0xF6F3FF), 0, y, 0, y + h));
    c.rounded_rect_outline(x, y, w, h, r, 1.5, hex(0xDCD4F2));
    // A play badge over the question: the answer is a video.
    const double cx = x + w / 2, cy = y + 52;
    c.soft_circle(cx, cy + 2, 30, 3, hex(0x6D4AFF, 0.25f));
    c.circle(cx, cy, 30, Paint::linear(kViolet, kPurple, cx - 30, cy - 30, cx + 30, cy + 30));
    const double play[] = {cx - 9, cy - 14, cx + 16, cy, cx - 9, cy + 14};
    c.polygon(play, 3, hex(0xFFFFFF));
    c.rounded_rect(x + 40, y + 150, w - 80, 1.5, 0, hex(0xE6E0F5));
}

void paint_answer(Canvas& c, int frame) {
    // The radius is half the height, 28 of 56, which rounds the ends into full half circles.
    const double x = kMargin, y = kMargin, w = kAnswerWidth, h = kAnswerHeight, r = h / 2;
    c.soft_rounded_rect(x, y + 2, w, h, r, 3, kShadow);
    if (frame == kAnswerYa)
        c.rounded_rect(x, y, w, h, r, Paint::linear(kViolet, kPurple, x, 0, x + w, 0));
    else
        c.rounded_rect(x, y, w, h, r, Paint::linear(hex(0x9C94B8), hex(0x7E7799), x, 0, x + w, 0));
}

int add(const char* name, int w, int h, double yo, int frames, void (*paint)(Canvas&, int)) {
    // The margin is added on both sides, so the 440 by 300 box gets a 452 by 312 canvas. Its
    // origin is then 226 across and, with yo at 150, 156 down: still the middle of the painted
    // box.
    const int cw = w + 2 * static_cast<int>(kMargin), ch = h + 2 * static_cast<int>(kMargin);
    return Sprites::add(SpriteDef::painted(name, cw, ch, cw / 2.0, kMargin + yo, frames, paint));
}

} // namespace

int dialog_box() {
    static const int id = add("spr_yakin", kBoxWidth, kBoxHeight, kBoxHeight / 2.0, 1, [](Canvas& c, int) { paint_box(c); });
    return id;
}

int answer_button() {
    static const int id = add("spr_jawaban", kAnswerWidth, kAnswerHeight, kAnswerOriginY, 2, paint_answer);
    return id;
}

} // namespace lirik::ads::art
