/*
 * Draws one answer of the unlock dialog and carries out its press. Either answer closes the whole
 * dialog, gives the taps back and arms the scroller's return; the Ya answer first turns to the ads
 * controller for a video.
 */
#include "ads/object123.h"

#include "ads/art.h"
#include "ads/neighbours.h"
#include "shell/shared_values.h"
#include "ads/obj_yakin.h"
#include "ads/tes_object.h"

namespace lirik::ads {

void Object123::on_create() {
    sprite_index = art::answer_button();
    image_index = is_ya() ? art::kAnswerYa : art::kAnswerTidak;
    depth = kDepthAnswers;
    start_small();
}

void Object123::on_press() {
    Game& g = game();
    if (!is_ya() && !is_tidak()) return;
    // Setting d on both answers, not just the pressed one, makes PopIn shrink them together and
    // destroy them at scale 0.
    g.with_all<Object123>([](Object123& o) { o.d = 1; });
    if (is_ya()) {
        // Shows a ready video, else only asks for one: the user taps the row again later.
        if (TesObject* c = TesObject::find(g)) {
            if (c->rewarded_loaded) {
                g.ads().show_rewarded();
                // Cleared because the video is used up: the next Ya asks for another unless a
                // loaded event has set the flag again.
                c->rewarded_loaded = false;
            } else {
                g.ads().load_rewarded(c->rewarded_id);
            }
        }
    }
    g.with_all<ObjYakin>([](ObjYakin& box) { box.d = 1; });
    global().set(shared::mousebisa1, shared::kTapAllowed);
    arm_scroller_return(g, kScrollerReturnFrames);
}

void Object123::on_draw() {
    Game& g = game();
    g.draw_self(*this);
    g.draw_set_font(kDialogFont);
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_colour(kWhite);
    g.draw_text_transformed(x, y - kTextAbove, text(), a, b);
    g.draw_set_halign(HAlign::Left);
}

} // namespace lirik::ads
