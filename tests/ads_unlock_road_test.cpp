// The road of an unlock over the app's own menu, frame by frame: a locked
// row tapped, the dialog, "Ya", the rewarded video watched or closed early
// (what lirik-sim's `ad watch` and `ad skip` do), the rows, the record,
// the marks, the notices and the scroller's return.
#include <gtest/gtest.h>

#include "ads/obj_yakin.h"
#include "ads/object123.h"
#include "ads/tes_object.h"
#include "ads/unlock_record.h"
#include "online_list_support.h"
#include "platform/ads_standin.h"
#include "shell/obj_scroll.h"
#include "shell/shared_values.h"

namespace {

using namespace online_test;
using lirik::ads::Object123;
using lirik::ads::ObjYakin;
using lirik::ads::TesObject;

struct Unlock : MenuDriver {
    Unlock() { frames(AdsStandin::kLoadFrames); }  // the controller's video has loaded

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
    EXPECT_EQ(static_cast<int>(d.log.size()), notices);  // no notice, no request
    EXPECT_EQ(d.state(202), RowState::NotDownloaded);

    d.answer(Object123::kYaX);
    const long pressed = d.game.frame();
    EXPECT_EQ(d.tap_permission(), 100);
    EXPECT_TRUE(d.sdk().rewarded_showing());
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
    d.press(100, 400);
    d.frames(1);
    d.move(100, 300);
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(d.game.view().y, tapped + 100);
    // The row stays unlocked on the next entry into the menu.
    d.game.global().set(shared::scrol100, online_list::button_y(201) - 100);
    d.reenter();
    d.frames(40);
    EXPECT_EQ(d.state(201), RowState::NotDownloaded);
}

TEST(UnlockRoad, AVideoClosedEarlyRaisesTheFailureNoticeAndKeepsTheMark) {
    Unlock d;
    d.locked_in_view(201);
    d.open_on(201);
    d.answer(Object123::kYaX);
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
