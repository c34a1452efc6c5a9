// The local stand-in of the ads SDK: loads, full-screen ads and their
// events, the banner strip.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ads_standin.h"
#include "platform/draw_list.h"
#include "recording_sink.h"

using namespace lirik;
using lirik::testing::RecordingSink;
using Types = std::vector<std::string>;

namespace {

// Drives an AdsStandin by hand and checks what comes out of it: events and log lines in the sink,
// and items in a draw list. Time moves only through begin_frame(), so a test counts frames instead
// of waiting, and a load or a video's end falls on an exact frame. The usual order is load,
// kLoadFrames frames, show, then a touch on the close button or a direct watch() or skip(). Event
// checks mostly compare the sink's whole history, so a test that repeats a sequence clears the
// sink first.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { ads.set_sink(&sink); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ads.begin_frame();
    }
    // Compares the full event list, so the sink must hold no events on entry. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void load_video() {
        ads.load_rewarded("rewarded");
        frames(AdsStandin::kLoadFrames);
        ASSERT_EQ(sink.types(), Types{"rewardedvideo_adloaded"});
    }
    // Uses the same 850 by 500 picture whose top right corner press_close() aims at.
    DrawList drawn() const {
        DrawList l;
        ads.draw(l, 850, 500);
        return l;
    }
    // Matches a whole text item, not a part of one: "1" does not match "10".
    static bool has_text(const DrawList& l, const std::string& t) {
        return std::any_of(l.items.begin(), l.items.end(),
                           [&](const DrawItem& i) { return i.kind == DrawItem::Kind::Text && i.text == t; });
    }
    // Presses and then lifts at the centre of the close square, which is measured in from the
    // right and top edges of an 850 wide picture.
    void press_close() {
        double x = 850 - AdsStandin::kCloseMargin - AdsStandin::kCloseSize / 2;
        double y = AdsStandin::kCloseMargin + AdsStandin::kCloseSize / 2;
        ads.touch(true, false, x, y);
        ads.touch(false, true, x, y);
    }

    AdsStandin ads;
    RecordingSink sink;
};

} // namespace

TEST_F(AdsTest, LoadsSucceedAFewFramesAfterBeingAsked) {
    struct Case {
        const char* type;
        bool loaded_key;
        // Lambdas without captures convert to this plain pointer, which lets one table hold calls
        // that take different arguments.
        void (*ask)(AdsStandin&);
    } cases[] = {
        {"interstitial_load", true, [](AdsStandin& a) { a.load_interstitial(); }},
        {"rewardedvideo_adloaded", false, [](AdsStandin& a) { a.load_rewarded("r"); }},
        {"banner_load", true, [](AdsStandin& a) { a.banner_add("b", 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sink.events.clear();
        c.ask(ads);
        // One frame short of the load there must be no event; the single frame after it must bring
        // exactly one.
        frames(AdsStandin::kLoadFrames - 1);
        EXPECT_TRUE(sink.events.empty());
        frames(1);
        ASSERT_EQ(sink.events.size(), 1u);
        const AsyncEvent& e = sink.events[0];
        EXPECT_EQ(e.type, AsyncEvent::Type::Ads);
        EXPECT_EQ(e["id"].real(), 9817);
        EXPECT_EQ(e["type"].text(), c.type);
        EXPECT_EQ(e.map.count("loaded"), c.loaded_key ? 1u : 0u);
        if (c.loaded_key) {
            EXPECT_EQ(e["loaded"].real(), 1);
        }
        frames(50);
        EXPECT_EQ(sink.events.size(), 1u);  // once per request
    }
}

TEST_F(AdsTest, AVideoWatchedToItsEnd) {
    load_video();
    ads.show_rewarded();
    EXPECT_TRUE(ads.covers_screen());
    // Stops one frame before the end: the watched event is still missing, and the countdown,
    // rounded up, still reads 1 rather than 0.
    frames(AdsStandin::kRewardFrames - 1);
    EXPECT_EQ(sink.types(), (Types{"rewardedvideo_adloaded", "rewardedvideo_adopened", "rewardedvideo_videostarted"}));
    EXPECT_TRUE(has_text(drawn(), "1"));  // the last second of the countdown
    frames(1);
    EXPECT_EQ(sink.types().back(), "rewardedvideo_watched");
    EXPECT_TRUE(ads.covers_screen());  // stays until closed
    // The open panel must not report the video as watched again; the full list below holds that
    // event once.
    frames(100);
    press_close();
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_EQ(sink.types(), (Types{"rewardedvideo_adloaded", "rewardedvideo_adopened", "rewardedvideo_videostarted",
                                   "rewardedvideo_watched", "rewardedvideo_adclosed"}));
    for (const AsyncEvent& e : sink.events) EXPECT_EQ(e["id"].real(), 9817);
}

TEST_F(AdsTest, AVideoClosedEarlyIsNotWatched) {
    load_video();
    ads.show_rewarded();
    frames(60);
    press_close();
    // Runs on well after the close, so a countdown that outlived the panel would show up as a
    // watched event.
    frames(200);
    EXPECT_EQ(sink.types(), (Types{"rewardedvideo_adloaded", "rewardedvideo_adopened", "rewardedvideo_videostarted",
                                   "rewardedvideo_adclosed"}));
}

TEST_F(AdsTest, HeadlessWatchAndSkip) {
    struct Case {
        const char* name;
        void (AdsStandin::*act)();
        Types tail;
    } cases[] = {
        {"watch", &AdsStandin::watch, {"rewardedvideo_watched", "rewardedvideo_adclosed"}},
        {"skip", &AdsStandin::skip, {"rewardedvideo_adclosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one ads object, and load_video() expects an empty history. The first
        // case has also used up its video, so each round loads anew.
        sink.events.clear();
        load_video();
        ads.show_rewarded();
        frames(5);
        (ads.*c.act)();
        EXPECT_FALSE(ads.covers_screen());
        // A full video length after the close shows that neither call leaves a late event behind.
        frames(AdsStandin::kRewardFrames);
        Types want{"rewardedvideo_adloaded", "rewardedvideo_adopened", "rewardedvideo_videostarted"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(sink.types(), want);
    }
}

TEST_F(AdsTest, AShownVideoIsUsedUpAndNothingShowsWithoutALoad) {
    ads.show_rewarded();
    ads.show_interstitial();
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_TRUE(sink.events.empty());
    load_video();
    ads.show_rewarded();
    ads.skip();
    // Drops the events of the first showing, so the empty check below speaks only for the second
    // show_rewarded().
    sink.events.clear();
    ads.show_rewarded();  // the next one must be loaded first
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(AdsTest, TheInterstitialCoversTheWindowUntilItsCloseButton) {
    ads.load_interstitial();
    frames(AdsStandin::kLoadFrames);
    ads.show_interstitial();
    ASSERT_TRUE(ads.covers_screen());
    DrawList l = drawn();
    EXPECT_TRUE(has_text(l, "Iklan"));
    // all_of is true for an empty list and front() needs an item, so this check must come before
    // both.
    ASSERT_FALSE(l.items.empty());
    EXPECT_TRUE(std::all_of(l.items.begin(), l.items.end(), [](const DrawItem& i) { return i.screen; }));
    const DrawItem& panel = l.items.front();
    EXPECT_EQ(panel.kind, DrawItem::Kind::Rect);
    EXPECT_EQ(panel.w, 850);
    EXPECT_EQ(panel.h, 500);
    ads.touch(true, false, 425, 250);
    ads.touch(false, true, 425, 250);  // a tap elsewhere on the panel does nothing
    EXPECT_TRUE(ads.covers_screen());
    press_close();
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_TRUE(drawn().items.empty());
}

TEST_F(AdsTest, TheBannerIsAStripWhereItWasMoved) {
    EXPECT_EQ(ads.banner_width(), 320);  // known before any banner is added
    EXPECT_EQ(ads.banner_height(), 50);
    ads.banner_add("banner", 6);
    EXPECT_TRUE(drawn().items.empty());  // not loaded yet
    frames(AdsStandin::kLoadFrames);
    ads.banner_move((850 - 320) / 2.0, 500 - 50);
    DrawList l = drawn();
    auto strip = std::find_if(l.items.begin(), l.items.end(), [](const DrawItem& i) { return i.kind == DrawItem::Kind::Rect; });
    // Stops the test here if no strip was drawn, since the lines below dereference the iterator.
    ASSERT_NE(strip, l.items.end());
    EXPECT_TRUE(strip->screen);
    EXPECT_EQ(strip->x, 265);
    EXPECT_EQ(strip->y, 450);
    EXPECT_EQ(strip->w, 320);
    EXPECT_EQ(strip->h, 50);
    ads.banner_remove();
    EXPECT_TRUE(drawn().items.empty());
}

// The app places the banner once, at the bottom centre of the display it
// saw; when the window is then resized or maximised, the strip keeps to
// the bottom centre of the new picture (and a place off centre keeps its offset).
TEST_F(AdsTest, APlacedBannerKeepsToTheBottomCentreWhenTheDisplayChanges) {
    // Gives the top left corner of the first rectangle drawn for a w by h display, or (-1, -1)
    // when there is none.
    auto strip_at = [&](int w, int h) {
        DrawList l;
        ads.draw(l, w, h);
        auto s = std::find_if(l.items.begin(), l.items.end(), [](const DrawItem& i) { return i.kind == DrawItem::Kind::Rect; });
        return s == l.items.end() ? std::pair{-1.0, -1.0} : std::pair{s->x, s->y};
    };
    // Drawn only so that the display size is known before banner_move(); the result is not used.
    strip_at(850, 500);
    ads.banner_add("banner", 6);
    frames(AdsStandin::kLoadFrames);
    ads.banner_move(265, 450);
    EXPECT_EQ(strip_at(850, 500), (std::pair{265.0, 450.0}));
    // A strip of 320 by 50 centred at the bottom: (1100 - 320) / 2 = 390 and 420 - 50 = 370.
    EXPECT_EQ(strip_at(1100, 420), (std::pair{390.0, 370.0}));
    EXPECT_EQ(strip_at(1920, 1050), (std::pair{800.0, 1000.0}));
    // Back at the first size the place is exactly the first one, so resizes do not add up to a
    // drift.
    EXPECT_EQ(strip_at(850, 500), (std::pair{265.0, 450.0}));
    ads.banner_move(255, 440);  // 10 left of and 10 above the bottom centre
    // The offset is kept in pixels, not scaled: 390 - 10 = 380 and 370 - 10 = 360.
    EXPECT_EQ(strip_at(1100, 420), (std::pair{380.0, 360.0}));
}

TEST_F(AdsTest, EveryCallIsLoggedByItsName) {
    ads.init("i", "app");
    ads.load_interstitial();
    // No frame has run, so nothing is loaded and nothing shows, yet the call is logged all the
    // same.
    ads.show_interstitial();
    ads.load_rewarded("r");
    ads.show_rewarded();
    ads.banner_add("b", 6);
    ads.banner_move(1, 2);
    ads.banner_remove();
    EXPECT_EQ(sink.lines, (Types{"ad init", "ad load_interstitial", "ad show_interstitial", "ad load_rewarded",
                                 "ad show_rewarded", "ad banner_add", "ad banner_move", "ad banner_remove"}));
}

TEST_F(AdsTest, TheVideoPanelShowsHowMuchHasPlayedAndWhenItMayBeClosed) {
    load_video();
    ads.show_rewarded();
    auto played = [&] {
        // The second bar of the panel is the played part.
        std::vector<DrawItem> bars;
        // The loop's reference to items keeps the whole temporary list alive until the loop ends.
        for (const DrawItem& i : drawn().items)
            if (i.kind == DrawItem::Kind::Rect && i.h == AdsStandin::kProgressHeight) bars.push_back(i);
        // Gives the played share from 0 to 1; -1 means the panel did not have exactly two bars,
        // which fails each check below.
        return bars.size() == 2 ? bars[1].w / bars[0].w : -1.0;
    };
    EXPECT_EQ(played(), 0);
    EXPECT_TRUE(has_text(drawn(), "Tonton sampai habis untuk membuka lagu"));
    // The two halves make up the whole video only while kRewardFrames is even; an odd count would
    // end one frame short.
    frames(AdsStandin::kRewardFrames / 2);
    EXPECT_DOUBLE_EQ(played(), 0.5);
    frames(AdsStandin::kRewardFrames / 2);
    EXPECT_EQ(played(), 1);
    EXPECT_TRUE(has_text(drawn(), "Selesai"));
    EXPECT_TRUE(has_text(drawn(), "Tutup untuk kembali"));
}
