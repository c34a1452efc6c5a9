// The app's rooms, in room order, each put together from the placements
// its subsystems offer. A subsystem that places objects in a room adds one
// line to that room's list, where its instances must be created.
#include "app/app.h"

#include <initializer_list>

#include "ads/ads.h"
#include "catalogue/catalogue.h"
#include "online_list/online_list.h"
#include "online_player/online_player.h"
#include "player/player.h"
#include "shell/room_names.h"
#include "shell/shell.h"
#include "timing/timing.h"

namespace lirik::app {

namespace {

// A room as wide as the GUI with the view at its top; the parts' instances
// are created list by list, each in its own order.
RoomDef room(std::string_view name, double height, Colour background, std::function<void(Game&)> setup,
             std::initializer_list<std::vector<Placement>> parts) {
    RoomDef r;
    r.name = name;
    r.width = kGuiWidth;
    r.height = height;
    r.speed = kRoomSpeed;
    for (const std::vector<Placement>& part : parts) r.instances.insert(r.instances.end(), part.begin(), part.end());
    r.setup = std::move(setup);
    r.view = ViewRect{0, 0, kGuiWidth, kGuiHeight};
    r.background = background;
    return r;
}

} // namespace

void add_rooms(Game& game) {
    // Entered once per run, before the menu: the catalogue's start-up comes there.
    auto start_up = [](Game& g) {
        catalogue::start_up(g);
        shell::setup_room2(g);
    };
    game.add_room(room(rooms::kStart, kGuiHeight, shell::kMenuColour, start_up,
                       {
                           shell::start_placements(),
                       }));

    game.add_room(room(rooms::kMenu, shell::kMenuHeight, shell::kMenuColour, shell::setup_room_menu,
                       {
                           shell::menu_defaults_placements(),
                           // Its reader reads over the fresh defaults at once, before any row is built.
                           catalogue::menu_placements(),
                           shell::menu_placements(),
                           online_list::menu_placements(),
                           ads::menu_placements(),
                       }));

    game.add_room(room(rooms::kLoadAds, kGuiHeight, shell::kDarkColour, nullptr,
                       {
                           shell::load_ads_placements(),
                           catalogue::waiting_placements(),
                       }));

    // The song room serves built-in and online songs alike; its dark
    // backdrop is the lyric player's.
    game.add_room(room(rooms::kSong, player::kSongRoomHeight, shell::kDarkColour, shell::setup_room3,
                       {
                           // The timing table is loaded before anything reads it.
                           timing::song_room_placements(),
                           player::song_room_placements(),
                           online_player::song_room_placements(),
                       }));

    game.add_room(room(rooms::kLoadAdsBack, kGuiHeight, shell::kDarkColour, nullptr,
                       {
                           shell::load_ads5_placements(),
                           catalogue::waiting_placements(),
                       }));
}

} // namespace lirik::app
