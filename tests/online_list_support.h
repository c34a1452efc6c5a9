#pragma once
// The app's menu with its online rows, driven frame by frame, with a
// catalogue of the test's own and an HTTP service the test can swap for
// a recording fake.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online_list/shared_values.h"
#include "online_list/obj_buat_kotak.h"
#include "online_list/obj_play_v2.h"
#include "online_list/object28.h"
#include "online_list/rows.h"
#include "platform/http_curl.h"
#include "platform/storage.h"
#include "loopback_server.h"
#include "ogg_writer.h"
#include "shell_support.h"

#include <sstream>

#include <unistd.h>

namespace online_test {

using namespace lirik;
using namespace lirik::online_list;

// Records every request; the network answer and the events are the test's.
class FakeHttp final : public Http {
public:
    struct Get {
        std::string url, file;
        double id;
    };
    std::vector<Get> gets;
    std::vector<Get> catalogue_gets;  // the menu's catalogue fetcher asks too; kept apart
    bool up = true;
    double next = 1;

    void set_sink(EventSink*) override {}
    double get_file(const std::string& url, std::string_view file, HttpKind) override {
        bool row_file = file.starts_with("song") || file.starts_with("algoritma");
        (row_file ? gets : catalogue_gets).push_back({url, std::string(file), next});
        return next++;
    }
    void poll() override {}
    bool network_connected(std::string_view) const override { return up; }
    void set_network_override(std::optional<bool> v) override { up = v.value_or(true); }
};

// A short tone as OGG Vorbis: audio that plays, for a download's end.
inline const std::string& playable_audio() {
    static const std::string body = [] {
        auto tmp = std::filesystem::temp_directory_path() / ("lirik-playable-" + std::to_string(::getpid()) + ".ogg");
        lirik::testing::write_tone(tmp, 22050, 1, 0.5);
        std::ifstream in(tmp, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::filesystem::remove(tmp);
        return s.str();
    }();
    return body;
}

struct Entry {
    std::string title, link, algo;
};

struct MenuDriver : shell_test::AppDriver {
    MenuDriver() { EXPECT_TRUE(until_room("room_menu")); }

    // The catalogue, as the periodic reader leaves it in the shared state;
    // also in the live files, so the reader's next passes keep it.
    void catalogue(const std::map<int, Entry>& entries) {
        Ini titles(game.storage(), "global judul.ini"), links(game.storage(), "global link.ini"),
            algos(game.storage(), "global link algoritma.ini");
        for (const auto& [n, e] : entries) {
            game.global().set(shared::judul_n(n), e.title);
            game.global().set(shared::link_n(n), e.link);
            game.global().set(shared::algo_n(n), e.algo);
            titles.write_string("global", "global." + shared::judul_n(n), e.title);
            links.write_string("global", "global." + shared::link_n(n), e.link);
            algos.write_string("global", "global." + shared::algo_n(n), e.algo);
        }
    }

    FakeHttp& fake_http() {
        auto h = std::make_unique<FakeHttp>();
        FakeHttp& ref = *h;
        game.services().http = std::move(h);
        return ref;
    }

    // The real HTTP service, for roads over a loopback server.
    void real_http(HttpOptions options = {}) {
        game.services().http = std::make_unique<HttpCurl>(game.services().storage, options);
        game.http().set_sink(&game);
        game.http().set_network_override(true);
    }
    // Runs frames in real time until the condition holds; false after max_ms.
    template <class F>
    bool run_until(F done, int max_ms = 30000) {
        return lirik::testing::run_in_real_time(done, [this] { frames(1); }, std::chrono::milliseconds(max_ms));
    }

    void http_event(double id, int status, double length = 0, double got = 0) {
        game.post(HttpEvent::make(id, status, length, got));
    }

    ObjPlayV2* row(int n) {
        for (Instance* i : game.instances())
            if (i->is<ObjPlayV2>() && i->y == button_y(n)) return static_cast<ObjPlayV2*>(i);
        return nullptr;
    }
    Object28* label(int n) {
        for (Instance* i : game.instances())
            if (i->is<Object28>() && i->y == label_y(n)) return static_cast<Object28*>(i);
        return nullptr;
    }
    // Row n's state; a missing row fails the test without a crash.
    RowState state(int n) {
        ObjPlayV2* r = row(n);
        if (!r) ADD_FAILURE() << "no row " << n << " at frame " << game.frame();
        return r ? r->state() : RowState::NotDownloaded;
    }

    // Puts row n near the top of the view, woken and clear of the bottom bar.
    void show(int n) {
        game.view().y = button_y(n) - 100;
        frames(1);
    }
    // A tap on row n's button, which must be in view.
    void tap_row(int n) {
        double gy = button_y(n) + 40 - game.view().y;
        ASSERT_GT(gy, 0);
        ASSERT_LT(gy, 400);
        tap(791, gy);
    }

    // Notices raised so far, by kind.
    int count_notice(const std::string& name) const {
        int k = 0;
        for (const auto& l : log)
            if (l.size() > name.size() && l.ends_with(" notice " + name)) ++k;
        return k;
    }
    bool exists(const std::string& kind) const {
        const Kind* k = Kinds::find(kind);
        return k && game.exists(*k);
    }
    double busy() { return game.global().get(shared::bisadownload99).real(); }

    // Leaves the menu and enters it again: the rows are built afresh.
    void reenter() {
        game.goto_room("room_menu");
        frames(1);
    }

    std::filesystem::path file(const std::string& name) { return game.storage().path_of(name); }
    void write_file(const std::string& name, const std::string& body) {
        std::ofstream(file(name), std::ios::binary) << body;
    }
    // Song n on the device: its audio and a whole timing table (500 under its 100th key).
    void write_downloaded(int n, const std::string& audio = "ogg") {
        write_file(audio_file(n), audio);
        write_file(table_file(n), "[global]\nglobal.algoritma100=\"500\"\n");
    }
};

} // namespace online_test
