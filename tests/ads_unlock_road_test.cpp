// The road of an unlock over the app's own menu, frame by frame: a locked
// row tapped, the dialog, "Ya", the rewarded video watched or closed early
// (what lirik-sim's `ad watch` and `ad skip` do), the rows, the record,
// the marks, the notices and the scroller's return.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/obj_yakin.h"
#include "ads/object123.h"
#include "ads/tes_object.h"
#include "ads/unlock_record.h"
#include "online_list_support.h"
#include "platform/ads_standin.h"
#include "platform/sdl/shot.h"
#include "shell/obj_scroll.h"
#include "shell/shared_values.h"

namespace {

using namespace online_test;
using lirik::ads::Object123;
using lirik::ads::ObjYakin;
using lirik::ads::TesObject;
namespace fs = std::filesystem;

struct Unlock : MenuDriver {
    // The controller's video has loaded, and the menu's catalogue requests
    // have failed and said so: what the log gains later is the road's.
    Unlock() {
        frames(AdsStandin::kLoadFrames);
        EXPECT_TRUE(wait_for_transfers());
    }

    // Puts row n in view and waits for its lock test.
    void locked_in_view(int n) {
        show(n);
        for (int i = 0; i < ObjPlayV2::kLockFrames && state(n) != RowState::Locked; ++i) frames(1);
        ASSERT_EQ(state(n), RowState::Locked) << n;
    }
    // Opens the dialog on row n and lets it grow to full size.
    void open_on(int n) {
        tap_row(n);
        ASSERT_TRUE(game.exists<ObjYakin>());
        frames(10);
    }
    // An answer is pressed; the finger lifts in the next frame.
    void answer(double x) {
        press(x, ObjYakin::kAnswerDy + game.view().h / 2);
        frames(1);
        release();
    }
    // Row n locked in view, its dialog opened and "Ya" answered: the video shows.
    void video_shown_on(int n) {
        locked_in_view(n);
        open_on(n);
        answer(Object123::kYaX);
    }
    AdsStandin& sdk() { return static_cast<AdsStandin&>(game.ads()); }
    double mark(int k) { return game.global().get(shared::berhasilvideo_n, k).real(); }
    double tap_permission() { return game.global().get(shared::mousebisa1).real(); }
    int logged(const std::string& what) const {
        int k = 0;
        for (const auto& l : log) k += l.ends_with(" " + what);
        return k;
    }
    long frame_of(const std::string& what) const {
        long at = -1;
        for (const auto& l : log)
            if (l.ends_with(" " + what)) at = std::stol(l.substr(0, l.find(' ')));
        return at;
    }
    double record(int k) {
        Ini ini(game.storage(), ads::kUnlockRecordFile);
        return ini.read_real("global", ads::unlock_key(k), 0);
    }
};

} // namespace

TEST(UnlockRoad, AWatchedVideoUnlocksTheRowForGood) {
    Unlock d;
    d.locked_in_view(201);
    const double view = d.game.view().y;
    d.tap_row(201);
    ASSERT_TRUE(d.game.exists<ObjYakin>());
    EXPECT_EQ(d.mark(1), 1);
    // It grows in 10 steps; the first ran in the frame of the tap.
    for (int step = 1; step <= 10; ++step) {
        ASSERT_TRUE(d.game.find<ObjYakin>());
        EXPECT_NEAR(d.game.find<ObjYakin>()->image_xscale, step / 10.0, 1e-9) << step;
        if (step < 10) d.frames(1);
    }
    // The menu neither scrolls nor takes taps: a drag, then a tap on a row.
    d.press(100, 400);
    d.move(100, 100);
    d.frames(3);
    d.release();
    d.frames(1);
    EXPECT_EQ(d.game.view().y, view);
    EXPECT_EQ(d.tap_permission(), 10);
    const int notices = static_cast<int>(d.log.size());
    d.tap_row(202);
    EXPECT_EQ(static_cast<int>(d.log.size()), notices) << d.log.back();  // no notice, no request
    EXPECT_EQ(d.state(202), RowState::NotDownloaded);

    d.answer(Object123::kYaX);
    const long pressed = d.game.frame();
    EXPECT_EQ(d.tap_permission(), 100);
    EXPECT_TRUE(d.sdk().rewarded_showing());
    ASSERT_TRUE(d.game.find<TesObject>());
    EXPECT_FALSE(d.game.find<TesObject>()->rewarded_loaded);
    d.frames(1);  // the finger lifts over the video, not over the row beneath
    EXPECT_FALSE(d.game.exists<Object123>() && d.game.find<Object123>()->d == 0);
    d.game.ads().watch();
    const long watched = d.game.frame();  // the events arrive in the next frame
    d.frames(1);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
    EXPECT_EQ(d.record(1), 1);
    for (long f = d.game.frame(); f < watched + 31; f = d.game.frame()) {
        SCOPED_TRACE("frame " + std::to_string(f - watched) + " after the watch");
        EXPECT_EQ(d.mark(1), f < watched + 10 ? 1 : 0);
        EXPECT_EQ(d.game.exists<shell::ObjScroll>(), f >= pressed + Object123::kScrollerReturnFrames);
        EXPECT_EQ(d.count_notice("obj_berhasil_video"), f >= watched + 30 ? 1 : 0);
        d.frames(1);
    }
    EXPECT_EQ(d.frame_of("notice obj_berhasil_video"), watched + 30);
    EXPECT_EQ(d.count_notice("obj_gagal_video"), 0);
    // The scroller came back where the user tapped the row, and scrolls again.
    const double tapped = online_list::button_y(201) + 40 - shell::ObjScroll::kPressBelowTop;
    EXPECT_EQ(d.game.view().y, tapped);
    d.drag(100, 400, 300);
    EXPECT_EQ(d.game.view().y, tapped + 100);
    // The row stays unlocked on the next entry into the menu.
    d.game.global().set(shared::scrol100, online_list::button_y(201) - 100);
    d.reenter();
    d.frames(40);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
}

TEST(UnlockRoad, AVideoClosedEarlyRaisesTheFailureNoticeAndKeepsTheMark) {
    Unlock d;
    d.video_shown_on(201);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    d.frames(20);
    d.game.ads().skip();
    const long closed = d.game.frame();
    d.frames(40);
    EXPECT_EQ(d.frame_of("notice obj_gagal_video"), closed + 30);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 0);
    EXPECT_EQ(d.mark(1), 1);
    EXPECT_EQ(d.state(201), RowState::Locked);
    EXPECT_FALSE(std::filesystem::exists(d.file("bukavideo.ini")));
}

// The video watched to its end (5 s) and the panel left open 10 s more: the
// app stands still behind it, and the unlock and its notice come only after
// the close.
TEST(UnlockRoad, AVideoLeftOpenAfterItsEndUnlocksOnlyOnceClosed) {
    Unlock d;
    d.video_shown_on(201);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    const long shown = d.game.frame();
    d.frames(150 + 300);
    EXPECT_EQ(d.sdk().countdown(), 0);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    EXPECT_EQ(d.game.frame(), shown);
    EXPECT_EQ(d.state(201), RowState::Locked);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 0);
    EXPECT_FALSE(std::filesystem::exists(d.file("bukavideo.ini")));
    d.game.ads().skip();  // its close button
    d.frames(1);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
    EXPECT_EQ(d.record(1), 1);
    d.frames(30);
    EXPECT_EQ(d.frame_of("notice obj_berhasil_video"), shown + 30);
    EXPECT_EQ(d.count_notice("obj_gagal_video"), 0);
}

// Back two seconds into the video closes it, as its close button does: no
// reward, the failure notice, and the menu never sees the key.
TEST(UnlockRoad, BackBeforeTheVideosEndClosesItWithNoReward) {
    Unlock d;
    d.video_shown_on(201);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    const long shown = d.game.frame();
    d.frames(60);
    d.input.key(Key::Back);
    d.frames(1);
    EXPECT_FALSE(d.sdk().covers_screen());
    EXPECT_EQ(d.game.frame(), shown);
    d.frames(40);
    EXPECT_EQ(d.frame_of("notice obj_gagal_video"), shown + 30);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 0);
    EXPECT_EQ(d.state(201), RowState::Locked);
    EXPECT_FALSE(std::filesystem::exists(d.file("bukavideo.ini")));
    EXPECT_EQ(d.game.room_name(), "room_menu");
}

TEST(UnlockRoad, TidakKeepsTheMarkAndTheNextWatchedVideoUnlocksBothRows) {
    Unlock d;
    // Rows 201 (slot 1) and 205 (slot 2) in view together.
    const double both = online_list::button_y(201) - 10;
    d.game.view().y = both;
    d.frames(ObjPlayV2::kLockFrames);
    ASSERT_EQ(d.state(201), RowState::Locked);
    ASSERT_EQ(d.state(205), RowState::Locked);
    d.open_on(201);
    d.log.clear();
    d.answer(Object123::kTidakX);
    EXPECT_FALSE(d.sdk().covers_screen());
    d.frames(20);
    EXPECT_EQ(d.logged("ad show_rewarded") + d.logged("ad load_rewarded"), 0);
    EXPECT_EQ(d.mark(1), 1);
    EXPECT_TRUE(d.game.exists<shell::ObjScroll>());
    EXPECT_FALSE(d.game.exists<ObjYakin>());
    EXPECT_EQ(d.state(201), RowState::Locked);

    d.game.view().y = both;  // the scroller came back where row 201 was tapped
    d.frames(1);
    d.open_on(205);
    EXPECT_EQ(d.mark(2), 1);
    d.answer(Object123::kYaX);
    d.frames(1);
    d.game.ads().watch();
    d.frames(1);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
    EXPECT_EQ(d.state(205), RowState::NotDownloaded);
    EXPECT_EQ(d.record(1), 1);
    EXPECT_EQ(d.record(2), 2);
    d.frames(10);
    EXPECT_EQ(d.mark(1), 0);
    EXPECT_EQ(d.mark(2), 0);
}

TEST(UnlockRoad, AfterAShownVideoTheNextYaOnlyAsksForALoad) {
    Unlock d;
    d.game.view().y = online_list::button_y(201) - 50;
    d.frames(ObjPlayV2::kLockFrames);
    d.open_on(201);
    d.answer(Object123::kYaX);
    d.frames(1);
    d.game.ads().skip();
    d.frames(40);
    d.open_on(201);
    d.log.clear();
    d.answer(Object123::kYaX);
    d.frames(1);
    EXPECT_EQ(d.logged("ad load_rewarded"), 1);
    EXPECT_EQ(d.logged("ad show_rewarded"), 0);
    EXPECT_FALSE(d.sdk().covers_screen());
    // Once the new video has loaded, the row's next "Ya" shows it.
    d.frames(AdsStandin::kLoadFrames + 20);
    d.open_on(201);
    d.answer(Object123::kYaX);
    EXPECT_TRUE(d.sdk().rewarded_showing());
}

TEST(UnlockRoad, AMarkedRowFarAwayIsNotUnlockedButItsMarkIsCleared) {
    Unlock d;
    d.locked_in_view(300);  // slot 20
    d.open_on(300);
    d.answer(Object123::kTidakX);
    d.frames(20);
    d.locked_in_view(201);
    ASSERT_TRUE(d.row(300));
    ASSERT_FALSE(d.row(300)->active());
    d.open_on(201);
    d.answer(Object123::kYaX);
    d.frames(1);
    d.game.ads().watch();
    d.frames(11);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
    EXPECT_EQ(d.state(300), RowState::Locked);
    EXPECT_EQ(d.record(1), 1);
    EXPECT_EQ(d.record(20), 0);
    EXPECT_EQ(d.mark(20), 0);
}

namespace {

AsyncEvent ad_event(const char* type) {
    AsyncEvent ev;
    ev.type = AsyncEvent::Type::Ads;
    ev.map["id"] = TesObject::kEventId;
    ev.map["type"] = type;
    return ev;
}

} // namespace

TEST(UnlockRoad, TwoUnlocksOfSlots7And12WriteTwoKeysHoldingTheirSlots) {
    Unlock d;
    for (int slot : {7, 12}) {
        const int song = online_list::kVideoSlots[static_cast<size_t>(slot - 1)];
        SCOPED_TRACE(song);
        d.locked_in_view(song);
        d.game.global().set(shared::berhasilvideo_n, slot, 1);
        d.game.post(ad_event("rewardedvideo_watched"));
        d.frames(1);
        EXPECT_EQ(d.state(song), RowState::NotDownloaded);
        d.frames(40);
    }
    const std::string text = [&] {
        std::ifstream f(d.file("bukavideo.ini"));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }();
    EXPECT_EQ(text, "[global]\nglobal.bukavideo7=\"7\"\nglobal.bukavideo12=\"12\"\n");
    // The catalogue's reader takes both as unlocked.
    EXPECT_EQ(d.game.global().get(shared::bukavideo_n, 7).real(), 7);
    EXPECT_EQ(d.game.global().get(shared::bukavideo_n, 12).real(), 12);
}

TEST(UnlockRoad, WhichClosingRaisesWhichNotice) {
    struct Case {
        const char* name;
        std::vector<const char*> events;
        bool success, failure;
    } cases[] = {
        {"closed unwatched", {"rewardedvideo_adopened", "rewardedvideo_adclosed"}, false, true},
        {"closed after watched", {"rewardedvideo_adopened", "rewardedvideo_watched", "rewardedvideo_adclosed"}, true,
         false},
        {"watched with no mark", {"rewardedvideo_watched"}, true, false},
        {"a new video opened after a watched one, closed early",
         {"rewardedvideo_watched", "rewardedvideo_adclosed", "rewardedvideo_adopened", "rewardedvideo_adclosed"}, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlock d;
        for (const char* type : c.events) d.game.post(ad_event(type));
        d.frames(31);
        EXPECT_EQ(d.count_notice("obj_berhasil_video"), c.success ? 1 : 0);
        EXPECT_EQ(d.count_notice("obj_gagal_video"), c.failure ? 1 : 0);
        EXPECT_FALSE(std::filesystem::exists(d.file("bukavideo.ini")));
    }
}

// The ads' screenshots: the menu with its banner, the unlock dialog over a
// locked row, the rewarded video. Written to $LIRIK_SHOT_DIR when set
// (docs/ renews them), else to a scratch folder.
TEST(AdsShots, TheBannerTheDialogAndTheVideo) {
    const char* dir = std::getenv("LIRIK_SHOT_DIR");
    Unlock d;
    const fs::path out = dir && *dir ? fs::path(dir) : d.game.storage().folder();
    auto shot = [&](const char* name) {
        EXPECT_TRUE(write_shot(d.game.draw_list(), out / name));
        EXPECT_GT(fs::file_size(out / name), 1000u) << name;
    };
    d.frames(90);  // the banner has loaded and the menu's cover has faded
    ASSERT_TRUE(d.sdk().banner_visible());
    shot("menu_banner.png");
    d.game.view().y = online_list::button_y(200) - 20;
    d.frames(1);
    d.game.view().y = online_list::button_y(200) - 20;  // rows 201 and 205 lock in view
    d.frames(ObjPlayV2::kLockFrames);
    ASSERT_EQ(d.state(201), RowState::Locked);
    d.open_on(201);
    shot("unlock_dialog.png");
    d.answer(Object123::kYaX);
    d.frames(60);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    shot("rewarded_video.png");
}

// A video watched within the row's first ten frames in view, before its
// lock test: the row stays unlocked though that test comes before the
// reader has loaded the new record. One timing per case: frames in view
// before the tap, frames from the tap to "Ya" and from "Ya" to the watch.
struct EarlyWatch {
    int before_tap, to_ya, to_watch;
};
void PrintTo(const EarlyWatch& w, std::ostream* os) { *os << w.before_tap << "," << w.to_ya << "," << w.to_watch; }

class UnlockRoadEarlyWatch : public ::testing::TestWithParam<EarlyWatch> {};

TEST_P(UnlockRoadEarlyWatch, TheRowStaysUnlocked) {
    const EarlyWatch& c = GetParam();
    Unlock d;
    d.show(201);
    d.frames(c.before_tap);
    ASSERT_EQ(d.state(201), RowState::Locked);
    d.tap_row(201);
    ASSERT_TRUE(d.game.exists<ObjYakin>());
    d.frames(c.to_ya);
    d.answer(Object123::kYaX);
    ASSERT_TRUE(d.sdk().rewarded_showing());
    d.frames(c.to_watch);
    ASSERT_TRUE(d.row(201));
    ASSERT_GT(d.row(201)->alarm[ObjPlayV2::kLockTimer], 0) << "the watch must come before the lock test";
    d.game.ads().watch();
    d.frames(1);
    ASSERT_EQ(d.state(201), RowState::NotDownloaded);
    for (int f = 1; f <= 40; ++f) {
        d.frames(1);
        ASSERT_EQ(d.state(201), RowState::NotDownloaded) << "frame " << f << " after the unlock";
    }
    EXPECT_EQ(d.record(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Unlock, UnlockRoadEarlyWatch,
                         ::testing::Values(EarlyWatch{0, 0, 0}, EarlyWatch{0, 1, 0}, EarlyWatch{0, 1, 1},
                                           EarlyWatch{0, 2, 2}, EarlyWatch{0, 3, 1}, EarlyWatch{1, 0, 0},
                                           EarlyWatch{1, 1, 1}, EarlyWatch{1, 2, 2}, EarlyWatch{2, 0, 1},
                                           EarlyWatch{2, 1, 1}, EarlyWatch{3, 0, 0}, EarlyWatch{3, 1, 1},
                                           EarlyWatch{4, 0, 0}, EarlyWatch{4, 1, 0}, EarlyWatch{5, 0, 0}),
                         [](const auto& info) {
                             const EarlyWatch& w = info.param;
                             return "InView" + std::to_string(w.before_tap) + "Ya" + std::to_string(w.to_ya) +
                                    "Watch" + std::to_string(w.to_watch);
                         });
