// lirik-sim roads of the unlock: the scripts scroll the menu down to the
// first video slot's row by dragging, tap it, answer "Ya" and let the
// video be watched (`ad watch`) or closed early (`ad skip`); a second run
// over the same storage folder finds the row unlocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "online_list/rows.h"
#include "platform/storage.h"
#include "shell_support.h"
#include "sim/app_run.h"

using namespace lirik;
namespace fs = std::filesystem;

namespace {

constexpr int kSong = 201;  // video slot 1
// The view's top that puts the row's button 100 units below it.
const double kViewTop = online_list::button_y(kSong) - 100;

// Drags of at most 400 pixels, from the menu's top down to the given view top.
std::string scroll_to(double top) {
    std::ostringstream s;
    for (double at = 0; at < top;) {
        const double step = std::min(400.0, top - at);
        s << "press 60 460\nframes 1\nmove 60 " << 460 - step << "\nframes 1\nrelease\nframes 1\n";
        at += step;
    }
    return s.str();
}

// The row's button, seen from the view scrolled there.
std::string tap_row() { return "tap 791 " + std::to_string(static_cast<int>(online_list::button_y(kSong) + 40 - kViewTop)) + "\n"; }
// The same point once the scroller has come back after an answer: the
// view's top then stands 200 units above where the row was tapped.
const std::string kTapRowAgain = "tap 791 200\n";

struct SimRoad {
    sim::Options opt = shell_test::options();

    SimRoad() {
        // A catalogue in which the song is released; fetches go nowhere.
        Storage storage(opt.storage);
        Ini titles(storage, "global judul.ini"), links(storage, "global link.ini"),
            algos(storage, "global link algoritma.ini");
        titles.write_string("global", "global.judul201", "Lagu Terkunci");
        links.write_string("global", "global.link201", "http://127.0.0.1:9/lagu201.ogg?dl=1");
        algos.write_string("global", "global.algo201", "http://127.0.0.1:9/algoritma201.ini?dl=1");
        const fs::path settings = opt.storage.parent_path() / (opt.storage.filename().string() + "-settings.ini");
        Ini s(settings);
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma", "link_info"})
            s.write_string("settings", key, "http://127.0.0.1:9/none?dl=1");
        s.close();
        opt.settings = settings;
    }
    ~SimRoad() {
        fs::remove_all(opt.storage);
        fs::remove(*opt.settings);
    }

    // Runs a script; the output's lines.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(sim::run_app(in, out, err, opt), 0) << err.str();
        std::vector<std::string> lines;
        std::istringstream os(out.str());
        for (std::string l; std::getline(os, l);) lines.push_back(l);
        return lines;
    }
};

// Each expected text in a line of its own, in order.
void expect_in_order(const std::vector<std::string>& out, const std::vector<std::string>& want) {
    size_t at = 0;
    for (const std::string& w : want) {
        while (at < out.size() && out[at].find(w) == std::string::npos) ++at;
        if (at == out.size()) {
            std::string all;
            for (const auto& l : out) all += l + "\n";
            FAIL() << "expected, in order: " << w << "\n--- output:\n" << all;
        }
        ++at;
    }
}

bool any_line(const std::vector<std::string>& out, const std::string& text) {
    for (const auto& l : out)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Up to the open dialog over the locked row.
std::string to_the_dialog() {
    return "frames 80\n" + scroll_to(kViewTop) + "frames 12\nstate\n" + tap_row() +
           "frames 10\nstate\nprint berhasilvideo1 mousebisa1\n";
}

} // namespace

TEST(UnlockSimRoad, WatchedThenStillUnlockedInTheNextRun) {
    SimRoad road;
    auto first = road.run(to_the_dialog() + "tap 345 350\nad watch\nframes 40\nprint berhasilvideo1 bukavideo1\n");
    expect_in_order(first, {"view=0," + std::to_string(static_cast<int>(kViewTop)), "obj_yakin:1,object123:2",
                            "berhasilvideo1=1", "mousebisa1=10", "ad show_rewarded", "notice obj_berhasil_video",
                            "berhasilvideo1=0", "bukavideo1=1"});
    EXPECT_FALSE(any_line(first, "notice obj_gagal_video"));
    EXPECT_TRUE(fs::exists(road.opt.storage / "bukavideo.ini"));

    // The same storage folder: the row is not locked, and a tap downloads it.
    auto second = road.run("frames 80\n" + scroll_to(kViewTop) + "frames 12\nnetwork up\n" + tap_row() +
                           "frames 2\nstate\nprint bukavideo1\n");
    expect_in_order(second, {"http get http://127.0.0.1:9/lagu201.ogg?dl=1 -> song201.ogg", "bukavideo1=1"});
    EXPECT_FALSE(any_line(second, "obj_yakin"));
    EXPECT_FALSE(any_line(second, "ad show_rewarded"));
}

TEST(UnlockSimRoad, AVideoClosedEarlyLeavesTheRowLocked) {
    SimRoad road;
    auto out = road.run(to_the_dialog() + "tap 345 350\nframes 30\nad skip\nframes 40\nprint berhasilvideo1 bukavideo1\n" +
                        "network up\n" + kTapRowAgain + "frames 2\nstate\n");
    expect_in_order(out, {"ad show_rewarded", "notice obj_gagal_video", "berhasilvideo1=1", "bukavideo1=0",
                          "obj_yakin:1,object123:2"});
    EXPECT_FALSE(any_line(out, "notice obj_berhasil_video"));
    EXPECT_FALSE(any_line(out, "song201.ogg"));
    EXPECT_FALSE(fs::exists(road.opt.storage / "bukavideo.ini"));
}
