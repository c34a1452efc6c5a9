#include "shell/obj_draw_judul.h"

#include "content/songs.h"
#include "shell/depths.h"

namespace lirik::shell {

void ObjDrawJudul::on_create() { depth = kDepthLabels; }

void ObjDrawJudul::on_draw() {
    Game& g = game();
    g.draw_set_halign(HAlign::Left);
    g.draw_set_valign(VAlign::Top);
    g.draw_set_font(1);
    g.draw_set_colour(kBlack);
    // The current draw alpha, which entering the menu sets to 1.
    for (const content::Song& s : content::songs()) g.draw_text(kLabelX, s.label_y, s.label);
}

} // namespace lirik::shell
