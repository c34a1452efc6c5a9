#include "shell/shell.h"

#include "player/shared_values.h"
#include "shell/back_ground.h"
#include "shell/backdrop_painter.h"
#include "shell/load_ads.h"
#include "shell/load_ads124.h"
#include "shell/menu_song_button.h"
#include "shell/obj_bg_bawah.h"
#include "shell/obj_bkg_menu.h"
#include "shell/obj_draw_judul.h"
#include "shell/obj_glbal.h"
#include "shell/obj_instance_active.h"
#include "shell/obj_scroll.h"
#include "shell/obj_tempat_tombol.h"
#include "shell/object90.h"
#include "shell/shared_values.h"

namespace lirik::shell {

namespace {

// The 25 placed instances that the creation codes turn into the rows' buttons.
void add_song_buttons(std::vector<Placement>& p) {
    for (int row = 1; row <= MenuSongButton::kRows; ++row) {
        RowPlace place = row_place(row);
        const Kind& button = MenuSongButton::kind(row);
        p.push_back({&kind_of<ObjTempatTombol>(), place.x, place.y,
                     [&button](Instance& i) { i.game().change(&i, button); }});
    }
}

// A waiting screen over a dark backdrop, with the title chip and the waves.
template <class Screen>
std::vector<Placement> waiting_placements() {
    return {place<BackGround>(), place<BackgroundVersi2>(), place<Object72>(), place<Screen>()};
}

} // namespace

// The GUI is 850 by 500 throughout, and drawing always goes straight to
// the screen, so the set-up codes have only their other steps to do.

void setup_room2(Game& game) { game.global().set(shared::scrol100, 0); }

void setup_room_menu(Game& game) {
    SharedState& g = game.global();
    game.draw_set_alpha(1);
    game.audio().set_master_volume(1);
    g.set(shared::waktu, 0);
    g.set(shared::panjang, 0);
    g.set(shared::gerak, 0);
    g.set(shared::jalan, false);
    g.set(shared::rekam, true);
    g.set(shared::bisadownload100, 1);
    game.audio().stop_all();
}

void setup_room3(Game& game) { game.ads().banner_remove(); }

std::vector<Placement> start_placements() { return {place<Object90>()}; }

std::vector<Placement> menu_defaults_placements() { return {place<ObjGlbal>()}; }

std::vector<Placement> menu_placements() {
    std::vector<Placement> p;
    // The scroller moves the view in its step, so it comes before the
    // objects that follow the view in theirs.
    p.push_back(place<ObjScroll>());
    p.push_back(place<ObjBgBawah>(kGuiWidth / 2, ObjBgBawah::kBelowViewTop));
    p.push_back(place<ObjInstanceActive>());
    p.push_back(place<ObjBkgMenu>());
    p.push_back(place<DrawBack>());
    p.push_back(place<ObjDrawJudul>());
    add_song_buttons(p);
    return p;
}

std::vector<Placement> load_ads_placements() { return waiting_placements<LoadAds>(); }

std::vector<Placement> load_ads5_placements() { return waiting_placements<LoadAds124>(); }

} // namespace lirik::shell
