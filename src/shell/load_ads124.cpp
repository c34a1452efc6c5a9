#include "shell/load_ads124.h"

#include "shell/room_names.h"

namespace lirik::shell {

void LoadAds124::on_create() {
    depth = kDepth;
    start(kFrames);
}

void LoadAds124::leave() { game().goto_room(rooms::kMenu); }

void LoadAds124::on_draw() {
    Game& g = game();
    // The Back fade left the draw alpha near 0; this text shows in full at once.
    g.draw_set_alpha(1);
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_font(5);
    g.draw_set_colour(kWhite);
    draw_line(kTexts[2]);
    g.draw_set_halign(HAlign::Left);
}

} // namespace lirik::shell
