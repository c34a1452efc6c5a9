#include "shell/load_ads.h"

#include "shell/room_names.h"

namespace lirik::shell {

void LoadAds::on_create() { start(kFrames); }

void LoadAds::leave() { game().goto_room(rooms::kSong); }

void LoadAds::on_draw() {
    Game& g = game();
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_font(5);
    g.draw_set_colour(kWhite);
    const double shown[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (real_eq(shown[i], 0)) draw_line(kTexts[i]);
    // Colour and font stay set for whatever draws next.
    g.draw_set_halign(HAlign::Left);
}

} // namespace lirik::shell
