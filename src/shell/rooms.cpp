#include "shell/shell.h"

#include "catalogue/catalogue.h"
#include "player/player.h"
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

namespace lirik::shell {

namespace {

template <class T>
Placement at(double x = 0, double y = 0) {
    return {&kind_of<T>(), x, y, {}};
}

RoomDef room(const char* name, double height, std::vector<Placement> instances, Colour background) {
    RoomDef r;
    r.name = name;
    r.width = kGuiWidth;
    r.height = height;
    r.speed = kRoomSpeed;
    r.instances = std::move(instances);
    r.view = ViewRect{0, 0, kGuiWidth, kGuiHeight};
    r.background = background;
    return r;
}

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
    std::vector<Placement> p{at<BackGround>(), at<BackgroundVersi2>(), at<Object72>(), at<Screen>()};
    for (Placement& c : catalogue::waiting_placements()) p.push_back(std::move(c));
    return p;
}

} // namespace

// The GUI is 850 by 500 throughout, and drawing always goes straight to
// the screen, so the set-up codes have only their other steps to do.

void setup_room2(Game& game) { game.global().set("scrol100", 0); }

void setup_room_menu(Game& game) {
    SharedState& g = game.global();
    game.draw_set_alpha(1);
    game.audio().set_master_volume(1);
    g.set("waktu", 0);
    g.set("panjang", 0);
    g.set("gerak", 0);
    g.set("jalan", false);
    g.set("rekam", true);
    g.set("bisadownload100", 1);
    game.audio().stop_all();
}

void setup_room3(Game& game) { game.ads().banner_remove(); }

void setup_room_load_ads5(Game&) {}

std::vector<Placement> menu_placements() {
    std::vector<Placement> p;
    p.push_back(at<ObjGlbal>());
    for (Placement& c : catalogue::menu_placements()) p.push_back(std::move(c));
    // The scroller moves the view in its step, so it comes before the
    // objects that follow the view in theirs.
    p.push_back(at<ObjScroll>());
    p.push_back(at<ObjBgBawah>(kGuiWidth / 2, ObjBgBawah::kBelowViewTop));
    p.push_back(at<ObjInstanceActive>());
    p.push_back(at<ObjBkgMenu>());
    p.push_back(at<DrawBack>());
    p.push_back(at<ObjDrawJudul>());
    add_song_buttons(p);
    // The online list, the catalogue and the ads place their objects here.
    return p;
}

void add_rooms(Game& game) {
    RoomDef start = room("room2", kGuiHeight, {at<Object90>()}, kMenuColour);
    start.setup = setup_room2;
    game.add_room(std::move(start));

    RoomDef menu = room("room_menu", kMenuHeight, menu_placements(), kMenuColour);
    menu.setup = setup_room_menu;
    game.add_room(std::move(menu));

    game.add_room(room("room_load_ads", kGuiHeight, waiting_placements<LoadAds>(), kDarkColour));

    // The song room's objects, its dark backdrop among them, are the lyric player's.
    RoomDef song_room = room("room3", player::kSongRoomHeight, player::song_room_placements(), kDarkColour);
    song_room.setup = setup_room3;
    game.add_room(std::move(song_room));

    RoomDef back = room("room_load_ads5", kGuiHeight, waiting_placements<LoadAds124>(), kDarkColour);
    back.setup = setup_room_load_ads5;
    game.add_room(std::move(back));
}

} // namespace lirik::shell
