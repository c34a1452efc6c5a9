// A machine with no network but loopback (a laptop offline) and the
// catalogue served on it: the app's own services, with the machine's
// interfaces reported down, on the app's rooms against a loopback server
// of the test's own.
#include "catalogue_support.h"
#include "online_list/rows.h"
#include "shell/shared_values.h"
#include "shell_support.h"

namespace {

using namespace catalogue_test;
using lirik::online_list::button_y;

// Settings whose five catalogue links start with `host`.
fs::path write_settings(const fs::path& file, const std::string& host) {
    std::string s = "[settings]\n";
    const std::pair<const char*, const char*> links[] = {{"link_judul", "global judul.ini"},
                                                         {"link_link", "global link.ini"},
                                                         {"link_text", "global text.ini"},
                                                         {"link_algoritma", "global link algoritma.ini"},
                                                         {"link_info", "info.ini"}};
    for (const auto& [key, remote] : links)
        s += std::string(key) + "=\"" + host + url_path(remote).substr(1) + "?dl=1\"\n";
    write_file(file, s);
    return file;
}

HttpOptions no_interface() {
    HttpOptions o;
    o.interface_up = [] { return false; };
    return o;
}

struct OfflineMachine {
    sim::Options opt = shell_test::options();
    fs::path settings;
    Game game;
    sim::Driver input{game};
    std::vector<std::string> log;

    explicit OfflineMachine(const std::string& catalogue_host)
        : settings(write_settings(opt.storage.string() + ".ini", catalogue_host)),
          game(app::headless_services(opt.storage, settings, no_interface())) {
        game.set_fixed_seed(7);
        game.on_log = [this](std::string_view line) { log.emplace_back(line); };
        app::add_rooms(game);
        game.start();
    }
    ~OfflineMachine() {
        game.services().http.reset();  // ends the downloads before their folder goes
        std::error_code ec;
        fs::remove_all(opt.storage, ec);
        fs::remove(settings, ec);
    }
    // Frames in real time, so transfers run between them; false after 30 s
    // of real time, however many frames a loaded machine ran by then.
    template <class F>
    bool until(F done) {
        if (lirik::testing::run_in_real_time(done, [this] { input.frames(1); })) return true;
        ADD_FAILURE() << "still waiting at frame " << game.frame();
        return false;
    }
    // Shows song n's row 100 units below the view's top and taps its button.
    void tap_row(int n) {
        game.view().y = button_y(n) - 100;
        input.frames(1);
        input.tap(791, 140);
    }
    bool logged(std::string_view part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(OfflineMachine, ACatalogueOnLoopbackIsFetchedAndItsSongsDownload) {
    LoopbackServer server{{}};
    serve_sample(server);
    OfflineMachine m(server.url("/"));
    ASSERT_TRUE(m.until([&] { return m.game.room_name() == "room_menu"; }));
    EXPECT_TRUE(m.game.http().network_connected(m.game.settings().link_judul));
    // The sample swapped in and read: its first title is the check title.
    const Value check(Settings::defaults().check_title);
    ASSERT_TRUE(m.until([&] { return m.game.global().get(shared::judul_n(1)) == check; }));

    // A tap on song 1's row downloads it, with no offline notice.
    m.tap_row(1);
    EXPECT_TRUE(m.logged("-> song1.ogg"));
    ASSERT_TRUE(m.until([&] { return m.logged("notice obj_show_message"); }));
    EXPECT_FALSE(m.logged("notice obj_tidak_konek"));
    EXPECT_EQ(read_file(m.game.storage().path_of("song1.ogg")), read_file(sample_dir() / "song1.ogg"));
}

// The catalogue on this machine says nothing of a song's own host: a song
// whose audio lies elsewhere cannot come, offline, while one here can.
TEST(OfflineMachine, ASongElsewhereSaysOfflineBesideACatalogueOnLoopback) {
    LoopbackServer server{{}};
    serve_sample(server);
    const std::string elsewhere = "http://192.0.2.1/song3.ogg?dl=1";
    std::string links = read_file(sample_dir() / "global link.ini");
    const std::string here = sample_host() + "song3.ogg?dl=1";
    ASSERT_NE(links.find(here), std::string::npos);
    links.replace(links.find(here), here.size(), elsewhere);
    for (size_t at = 0; (at = links.find(sample_host(), at)) != std::string::npos;)
        links.replace(at, sample_host().size(), server.url("/"));
    server.set_route(url_path("global link.ini"), Route{200, links});
    OfflineMachine m(server.url("/"));
    ASSERT_TRUE(m.until([&] { return m.game.global().get(shared::link_n(3)) == Value(elsewhere); }));

    m.tap_row(3);
    m.input.frames(2);
    EXPECT_TRUE(m.logged("notice obj_tidak_konek"));
    EXPECT_FALSE(m.logged("-> song3.ogg"));
    EXPECT_FALSE(m.logged("-> algoritma3.ini"));

    // Song 1's audio is on loopback: it downloads.
    m.tap_row(1);
    EXPECT_TRUE(m.logged("-> song1.ogg"));
    ASSERT_TRUE(m.until([&] { return m.logged("notice obj_show_message"); }));
    EXPECT_EQ(read_file(m.game.storage().path_of("song1.ogg")), read_file(sample_dir() / "song1.ogg"));
}

TEST(OfflineMachine, ACatalogueElsewhereIsNotAskedForAndATapSaysOffline) {
    // A documentation address (TEST-NET-1): never this machine.
    OfflineMachine m("http://192.0.2.1/");
    ASSERT_TRUE(m.until([&] { return m.game.room_name() == "room_menu"; }));
    EXPECT_FALSE(m.game.http().network_connected(m.game.settings().link_judul));
    m.input.frames(30);
    EXPECT_FALSE(m.logged("http get"));
    // A released title of the test's own, read back from the live file by every pass.
    Ini(m.game.storage(), "global judul.ini").write_string("global", "global.judul1", "Lagu Satu");
    m.input.frames(16);
    m.tap_row(1);
    m.input.frames(2);
    EXPECT_TRUE(m.logged("notice obj_tidak_konek"));
    EXPECT_FALSE(m.logged("http get"));
}

} // namespace
