#pragma once
// The app's rooms on the headless services, driven frame by frame from a
// test, with the log lirik-sim would print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "loopback_server.h"
#include "sim/app_run.h"
#include "sim/driver.h"
#include "platform/draw_list.h"
#include "platform/game.h"
#include "platform/http_curl.h"

namespace shell_test {

using namespace lirik;

// A storage folder of its own at each call, never one a running game may
// still write into.
inline sim::Options options() {
    static int made = 0;
    sim::Options opt;
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // a parameterised test's "Name/0"
    // The process id too: several worktrees run these tests at once; what
    // lies there is a dead process's.
    opt.storage = std::filesystem::temp_directory_path() /
                  ("lirik-shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + "-" + test);
    std::filesystem::remove_all(opt.storage);
    std::filesystem::create_directories(opt.storage);
    opt.seed = 7;
    return opt;
}

// A test's storage folder, removed when the test's game has ended; and
// settings whose catalogue links go nowhere, so that the menu's fetches
// never reach a catalogue someone serves on the default port.
struct Scratch {
    sim::Options opt = options();
    Scratch() {
        const std::filesystem::path settings = opt.storage.string() + ".ini";
        std::ofstream s(settings);
        s << "[settings]\n";
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma", "link_info"})
            s << key << "=http://127.0.0.1:9/none?dl=1\n";
        opt.settings = settings;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(opt.storage, ec);
        std::filesystem::remove(*opt.settings, ec);
    }
};

// Runs frames until a full-screen ad covers the screen (the waiting screen
// shows its interstitial 30 frames in), then closes it as the user would.
// The game stands still while it covers. False when none covered within max frames.
inline bool close_ad_when_shown(Game& game, sim::Driver& input, int max = 300) {
    for (int i = 0; i < max && !game.ads().covers_screen(); ++i) input.frame();
    if (!game.ads().covers_screen()) return false;
    game.ads().skip();
    return true;
}

// A game with headless services; rooms are the test's to add.
struct Driver {
    Scratch scratch;  // first, so it goes after the game
    Game game;
    sim::Driver input{game};
    std::vector<std::string> log;

    Driver() : game(sim::app_services(scratch.opt)) {
        game.set_fixed_seed(7);
        game.on_log = [this](std::string_view line) { log.emplace_back(line); };
    }

    void frames(int n) { input.frames(n); }
    void press(double px, double py) { input.press(px, py); }
    void move(double px, double py) { input.move(px, py); }
    void release() { input.release(); }
    void tap(double px, double py) { input.tap(px, py); }
    // Pressed at (px, from_y) in one frame, moved to to_y in the next, released in the one after.
    void drag(double px, double from_y, double to_y) {
        press(px, from_y);
        frames(1);
        move(px, to_y);
        frames(1);
        release();
        frames(1);
    }
    // Runs frames until the room is entered; false when it is not within max frames.
    bool until_room(const std::string& name, int max = 2000) {
        for (int i = 0; i < max && game.room_name() != name; ++i) frames(1);
        return game.room_name() == name;
    }
    bool close_ad_when_shown(int max = 300) { return shell_test::close_ad_when_shown(game, input, max); }
    // Waits in real time, between two frames, until the HTTP service has
    // reported every transfer requested so far, polling it as the frame
    // loop does: the scratch links fail at once, but a loaded machine's
    // worker may take many frames to say so. No frame passes, so what
    // happens at which frame stays as it was. False after 30 s.
    bool wait_for_transfers() {
        auto& http = dynamic_cast<HttpCurl&>(game.http());
        return lirik::testing::run_in_real_time([&] { return http.pending() == 0; }, [&] { http.poll(); });
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    // The text items of the last drawn frame with the given text.
    std::vector<DrawItem> texts(const std::string& text) const {
        std::vector<DrawItem> out;
        for (const DrawItem& it : game.draw_list().items)
            if (it.kind == DrawItem::Kind::Text && it.text == text) out.push_back(it);
        return out;
    }
    std::vector<DrawItem> sprites(int sprite) const {
        std::vector<DrawItem> out;
        for (const DrawItem& it : game.draw_list().items)
            if (it.kind == DrawItem::Kind::Sprite && it.sprite_id == sprite) out.push_back(it);
        return out;
    }
};

// A driver on the app's own rooms, started.
struct AppDriver : Driver {
    AppDriver() {
        app::add_rooms(game);
        game.start();
    }
};

// A driver on one plain room of the given size, started.
struct RoomDriver : Driver {
    explicit RoomDriver(double width = 850, double height = 1000, std::vector<Placement> placements = {}) {
        RoomDef r;
        r.name = "test_room";
        r.width = width;
        r.height = height;
        r.instances = std::move(placements);
        game.add_room(std::move(r));
        RoomDef other;
        other.name = "room_menu";
        game.add_room(std::move(other));
        RoomDef song;
        song.name = "room3";
        game.add_room(std::move(song));
        RoomDef wait;
        wait.name = "room_load_ads";
        game.add_room(std::move(wait));
        game.start();
    }
};

} // namespace shell_test
