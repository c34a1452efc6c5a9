/*
 * Opens the unlock dialog, closes the menu to taps while it stands and draws the question at the
 * box's current scale.
 */
#include "ads/obj_yakin.h"

#include "ads/art.h"
#include "ads/neighbours.h"
#include "shell/shared_values.h"
#include "ads/object123.h"

namespace lirik::ads {

void ObjYakin::on_create() {
    Game& g = game();
    global().set(shared::mousebisa1, shared::kTapDialogOpen);
    sprite_index = art::dialog_box();
    depth = kDepthDialog;
    start_small();
    x = g.room_width() / 2;
    y = g.view().y + g.view().h / 2;
    remove_scrollers(g);
    // An answer knows its role only by its x. In a room 850 wide the box stands at 425, so these
    // land on 345 and 505, the two values Object123 compares with; changing the distance or the
    // width means changing those too.
    g.create<Object123>(x - kAnswerDx, y + kAnswerDy);
    g.create<Object123>(x + kAnswerDx, y + kAnswerDy);
}

void ObjYakin::on_draw() {
    Game& g = game();
    g.draw_self(*this);
    g.draw_set_font(kDialogFont);
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_colour(kQuestionColour);
    g.draw_text_transformed(x, y - kQuestionAbove, kQuestion, a, b);
    g.draw_set_halign(HAlign::Left);
}

} // namespace lirik::ads
