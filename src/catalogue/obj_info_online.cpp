#include "catalogue/obj_info_online.h"

#include "shell/shared_values.h"

namespace lirik::catalogue {

void ObjInfoOnline::on_draw() {
    Game& g = game();
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_valign(VAlign::Middle);
    g.draw_set_font(kFont);
    g.draw_set_colour(kWhite);
    // Room coordinates, not the view's. Its own sprite is not drawn.
    g.draw_text_ext(g.room_width() / 2, g.room_height() / 2, global().get(shared::info).to_string(), kLineSeparation,
                    kWrapWidth);
    g.draw_set_halign(HAlign::Left);
    g.draw_set_valign(VAlign::Top);
}

} // namespace lirik::catalogue
