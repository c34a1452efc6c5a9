// A full-screen ad over the app's own rooms: the app stands still while it
// covers the screen, as it does on a phone, and goes on where it stood once
// the ad's close button or Back closes it.
#include <gtest/gtest.h>

#include <sstream>

#include "content/songs.h"
#include "platform/ads_standin.h"
#include "player/obj_background_kembali.h"
#include "player/pause_flag.h"
#include "shell_support.h"
#include "sim/app_run.h"

using namespace lirik;

namespace {

struct Cover : shell_test::AppDriver {
    AdsStandin& sdk() { return static_cast<AdsStandin&>(game.ads()); }
    // A tap on row 1's card from the menu, once the menu's catalogue
    // requests have failed and said so, and the waiting screen's frames up
    // to its interstitial.
    void to_the_interstitial() {
        frames(80);
        ASSERT_TRUE(wait_for_transfers());
        tap(400, content::songs().front().label_y + 14);
        ASSERT_EQ(game.room_name(), "room_load_ads");
        const long entered = game.frame();
        for (int i = 0; i < 60 && !sdk().interstitial_showing(); ++i) frames(1);
        ASSERT_TRUE(sdk().interstitial_showing());
        EXPECT_EQ(game.frame(), entered + 30);
    }
    bool drawn(const std::string& text) const {
        for (const DrawItem& it : game.draw_list().items)
            if (it.kind == DrawItem::Kind::Text && it.text == text) return true;
        return false;
    }
    long frame_of(const std::string& line) const {
        for (const auto& l : log)
            if (l.substr(l.find(' ') + 1) == line) return std::stol(l.substr(0, l.find(' ')));
        return -1;
    }
};

} // namespace

// Left open 20 s (600 frame periods): the waiting screen's frames stand
// still under it, so the song room starts 270 frames after the close, and
// the song from its start with the lyric at its first line.
TEST(AdsCoverRoad, AnInterstitialLeftOpenHoldsTheWayIntoTheSong) {
    Cover d;
    d.to_the_interstitial();
    const long shown = d.game.frame();
    const size_t lines = d.log.size();
    d.frames(600);
    EXPECT_EQ(d.game.frame(), shown);
    EXPECT_EQ(d.game.room_name(), "room_load_ads");
    EXPECT_TRUE(d.game.audio().voices().empty());
    EXPECT_EQ(d.log.size(), lines) << d.log.back();
    // The window: the waiting screen's last frame, under the panel.
    EXPECT_TRUE(d.drawn("Loading Interestial . . . ") || d.drawn("Loading Interestial . . ") ||
                d.drawn("Loading Interestial . "));
    EXPECT_TRUE(d.drawn("Iklan"));
    d.game.ads().skip();
    ASSERT_TRUE(d.until_room("room3", 400));
    EXPECT_EQ(d.game.frame(), shown + 270);
    d.frames(1);
    EXPECT_EQ(d.frame_of("sound start sound10"), shown + 271);
    EXPECT_EQ(d.game.view().y, 0);
    ASSERT_EQ(d.game.audio().voices().size(), 1u);
    EXPECT_NEAR(d.game.audio().voices()[0].position, 1.0 / 30, 1e-9);
}

// Back over the interstitial closes it; neither its press nor its release
// reaches the app, and the song starts as it would have.
TEST(AdsCoverRoad, BackClosesTheInterstitialAndReachesNothingBehindIt) {
    Cover d;
    d.to_the_interstitial();
    const long shown = d.game.frame();
    d.frames(100);
    d.input.key(Key::Back);
    d.frames(1);
    EXPECT_FALSE(d.sdk().covers_screen());
    EXPECT_EQ(d.game.frame(), shown);
    ASSERT_TRUE(d.until_room("room3", 400));
    EXPECT_EQ(d.game.frame(), shown + 270);
    d.frames(90);
    EXPECT_EQ(d.game.room_name(), "room3");
    EXPECT_EQ(d.game.count(kind_of<player::ObjBackgroundKembali>()), 0);
    EXPECT_EQ(d.game.draw_state().alpha, 1);
}

// Keys tapped under the interstitial are the ad's and leave nothing behind:
// K pressed and released under it, then Back pressed and released in one
// poll, which closes it. In the song room K then pauses, and the first
// Back leaves.
TEST(AdsCoverRoad, KeysTappedUnderTheInterstitialLeaveTheSongRoomItsKeys) {
    Cover d;
    d.to_the_interstitial();
    const long shown = d.game.frame();
    d.frames(5);
    d.input.key(Key::K);
    d.frames(2);
    ASSERT_TRUE(d.sdk().covers_screen());
    FrameInput quick;
    quick.keys = {{Key::Back, true}, {Key::Back, false}};
    d.game.run_frame(quick);
    EXPECT_FALSE(d.sdk().covers_screen());
    EXPECT_EQ(d.game.frame(), shown);
    ASSERT_TRUE(d.until_room("room3", 400));
    d.frames(30);
    d.input.key(Key::K);
    d.frames(2);
    EXPECT_TRUE(player::paused(d.game.global()));
    d.input.key(Key::Back);
    d.frames(2);
    EXPECT_EQ(d.game.count(kind_of<player::ObjBackgroundKembali>()), 1);
}

// lirik-sim: frames under a cover pass for the ad alone, and an `until`
// that runs out under one says why.
TEST(AdsCoverRoad, TheSimSaysWhenAnAdHoldsTheRoad) {
    shell_test::Scratch scratch;
    std::istringstream script("frames 80\ntap 400 160\nframes 30\nframes 300\nstate\nuntil room room3 max 400\n");
    std::ostringstream out, err;
    EXPECT_EQ(sim::run_app(script, out, err, scratch.opt), 1);
    EXPECT_NE(out.str().find("state frame=112 room=room_load_ads"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(),
              "line 6: room room3 not reached after 400 frames (still in room_load_ads): a full-screen ad covers the "
              "screen since frame 112 (close it with `ad skip` or `ad watch`)\n");
}

// A transfer waited for under the interstitial: its event, with the rest of
// the app, waits for the close, and the failure line says so.
TEST(AdsCoverRoad, TheSimSaysWhenAnAdHoldsATransferWaitedFor) {
    shell_test::Scratch scratch;
    std::istringstream script("frames 80\ntap 400 160\nframes 30\nuntil http song1.ogg seconds 1\n");
    std::ostringstream out, err;
    EXPECT_EQ(sim::run_app(script, out, err, scratch.opt), 1);
    EXPECT_EQ(err.str(),
              "line 4: transfer of song1.ogg not ended after 1 s (frame 112): a full-screen ad covers the screen since "
              "frame 112 (close it with `ad skip` or `ad watch`)\n");
}
