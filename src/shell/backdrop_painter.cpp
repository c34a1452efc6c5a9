/*
 * Draws a fixed image at a set offset from the view, taking image, offset, depth and starting
 * visibility from one table row per PainterId. The constructor copies image and depth into the
 * instance, while on_draw works out the position afresh.
 */
#include "shell/backdrop_painter.h"

#include <stdexcept>

#include "shell/art.h"
#include "shell/depths.h"

namespace lirik::shell {

namespace {

int backdrop19() { return art::backdrop(19); }
int backdrop20() { return art::backdrop(20); }
int backdrop21() { return art::backdrop(21); }

// Rows stand in PainterId order, since painter_spec indexes by the id's number.
const PainterSpec kPainters[kPainterCount] = {
    {"draw_back", backdrop19, 0, 0, false, kDepthBackdrop},
    {"object72", art::sprite4, 431, 38, false, kDepthTitleChip},
    {"background_versi2", art::sprite8, 0, 250, true, kDepthScenery},
    {"object82", backdrop20, 0, 0, false, kDepthBackdrop},
    {"object94", backdrop21, 0, 0, false, kDepthBackdrop},
};

} // namespace

const PainterSpec& painter_spec(PainterId id) {
    int i = static_cast<int>(id);
    if (i < 0 || i >= kPainterCount) throw std::out_of_range("no such painter");
    return kPainters[i];
}

Painter::Painter(PainterId id) : id_(id) {
    sprite_index = spec().sprite();
    depth = spec().depth;
    visible = !spec().starts_hidden;
}

void Painter::on_create() {
    if (spec().starts_hidden) visible = true;
}

void Painter::on_draw() {
    if (!visible) return;
    Game& g = game();
    // With the view's y at 300, background_versi2 lands at 550.
    x = g.view().x + spec().dx;
    y = g.view().y + spec().dy;
    // The current draw alpha, so a painter fades with the Back fade.
    g.draw_sprite(sprite_index, 0, x, y);
}

} // namespace lirik::shell
