// The ads controller: its set-up of the SDK, the dispatch of the SDK's
// events and the banner starters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "ads/ads_baner.h"
#include "ads/ads_interestial.h"
#include "ads/o_control.h"
#include "ads/tes_object.h"
#include "platform/ads_standin.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::ads;

namespace {

// The placement keeps the kind's address, not a copy, so the kind must outlive the room built from
// it. The position 0, 0 serves because these tests check where the banner goes, not where the
// objects stand.
Placement at(const Kind& k) { return {&k, 0, 0, {}}; }

struct Controller : shell_test::RoomDriver {
    Controller() : RoomDriver(850, 1000, {at(kind_of<TesObject>())}) {}
    // Looks the controller up anew at each call. A restart replaces the instance, so a reference
    // kept across one would refer to the old controller. The room must hold a controller, as the
    // result is dereferenced unchecked.
    TesObject& ctl() { return *game.find<TesObject>(); }
    // The "ad ..." lines of the log, without their frame numbers.
    std::vector<std::string> ad_calls() const {
        std::vector<std::string> out;
        // The four characters of " ad " are skipped along with the frame number before them: "30
        // ad banner_add" gives "banner_add". Lines without that mark are left out.
        for (const std::string& l : log)
            if (auto p = l.find(" ad "); p != std::string::npos) out.push_back(l.substr(p + 4));
        return out;
    }
    void clear_log() { log.clear(); }
};

// Without `loaded` the key stays out of the map altogether, which is a different event from one
// carrying 0. Both identifier and type are a Value, so a test can also send one of the wrong type.
AsyncEvent ad_event(Value id, Value type, std::optional<Value> loaded = std::nullopt) {
    AsyncEvent ev;
    ev.type = AsyncEvent::Type::Ads;
    ev.map["id"] = id;
    ev.map["type"] = type;
    if (loaded) ev.map["loaded"] = *loaded;
    return ev;
}

} // namespace

TEST(AdsController, CreationSetsTheSdkUpInFiveSteps) {
    Controller d;
    const TesObject& c = d.ctl();
    const Settings& s = d.game.settings();
    EXPECT_EQ(c.ads_app_id, s.ads_app_id);
    EXPECT_EQ(c.banner_id, s.ads_banner_id);
    EXPECT_EQ(c.interstitial_id, s.ads_interstitial_id);
    EXPECT_EQ(c.rewarded_id, s.ads_rewarded_id);
    EXPECT_EQ(d.ad_calls(), (std::vector<std::string>{"init", "load_interstitial", "load_rewarded", "banner_width",
                                                      "banner_height"}));
    // The SDK is set up with the interstitial's and then the app's
    // identifier, and the video is loaded with its own.
    const auto& calls = static_cast<AdsStandin&>(d.game.ads()).calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "init");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{s.ads_interstitial_id, s.ads_app_id}));
    EXPECT_EQ(calls[1].op, "load_rewarded");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{s.ads_rewarded_id});
    EXPECT_FALSE(c.rewarded_loaded);
    EXPECT_FALSE(c.rewarded_viewed);
    // The stand-in's 320 by 50 banner at the bottom centre of an 850 by 500 display.
    EXPECT_EQ(c.bw, 320);
    EXPECT_EQ(c.bh, 50);
    // Centred across the display: (850 - 320) / 2 = 265. The bottom edge gives 500 - 50 = 450, so
    // the place follows the display's height of 500 and not the room's 1000.
    EXPECT_EQ(c.px, 265);
    EXPECT_EQ(c.py, 450);
}

TEST(AdsController, DispatchOfTheEventTypes) {
    struct Case {
        const char* name;
        bool loaded_before, viewed_before;
        AsyncEvent ev;
        bool loaded_after, viewed_after;
        bool moves_banner;
    };
    // Rows that should have an effect carry this identifier as a number. The rows with another
    // number, or with digits as a text, expect the flags and the banner to stay as they were.
    const Value id(TesObject::kEventId);
    const Case cases[] = {
        {"video loaded", false, false, ad_event(id, "rewardedvideo_adloaded"), true, false, false},
        {"video loaded, wrong id", false, false, ad_event(9816, "rewardedvideo_adloaded"), false, false, false},
        {"video loaded, id as a text", false, false, ad_event("9817", "rewardedvideo_adloaded"), false, false, false},
        {"opened resets viewed", true, true, ad_event(id, "rewardedvideo_adopened"), true, false, false},
        {"video started does nothing", true, true, ad_event(id, "rewardedvideo_videostarted"), true, true, false},
        {"unknown type", false, true, ad_event(id, "rewardedvideo_adfailed"), false, true, false},
        {"type as a number", false, false, ad_event(id, 3), false, false, false},
        {"banner loaded", false, false, ad_event(id, "banner_load", 1), false, false, true},
        {"banner not loaded", false, false, ad_event(id, "banner_load", 0), false, false, false},
        {"banner without loaded", false, false, ad_event(id, "banner_load"), false, false, false},
        {"banner loaded, wrong id", false, false, ad_event(1, "banner_load", 1), false, false, false},
        {"interstitial loaded", false, false, ad_event(id, "interstitial_load", 1), false, false, false},
        {"closed after watched", true, true, ad_event(id, "rewardedvideo_adclosed"), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new room for each row, so flags and log lines of one case can't leak into the next.
        Controller d;
        TesObject& ctl = d.ctl();
        ctl.rewarded_loaded = c.loaded_before;
        ctl.rewarded_viewed = c.viewed_before;
        d.clear_log();
        ctl.on_ads(c.ev);
        EXPECT_EQ(ctl.rewarded_loaded, c.loaded_after);
        EXPECT_EQ(ctl.rewarded_viewed, c.viewed_after);
        const auto calls = d.ad_calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "banner_move"), c.moves_banner ? 1 : 0);
    }
}

TEST(AdsController, TheStandInsLoadReachesTheController) {
    Controller d;
    d.frames(AdsStandin::kLoadFrames + 1);
    EXPECT_TRUE(d.ctl().rewarded_loaded);
}

TEST(AdsController, TheRestartTimerRepeatsTheWholeSetUp) {
    Controller d;
    d.frames(AdsStandin::kLoadFrames + 1);
    // The number is copied, since the instance it belongs to is gone after the restart.
    const int first = d.ctl().id();
    ASSERT_TRUE(d.ctl().rewarded_loaded);
    d.clear_log();
    // An alarm set to 1 goes off in the next frame. By that frame's end there is again exactly one
    // controller, with a new id and its loaded flag back to false.
    d.ctl().alarm[TesObject::kRestartAlarm] = 1;
    d.frames(1);
    ASSERT_EQ(d.game.count(kind_of<TesObject>()), 1);
    EXPECT_NE(d.ctl().id(), first);
    EXPECT_FALSE(d.ctl().rewarded_loaded);
    EXPECT_EQ(d.ad_calls().front(), "init");
}

TEST(AdsBanner, AddedThirtyFramesInWithSizeCode6AndMovedOnceLoaded) {
    shell_test::RoomDriver d(850, 1000, {at(kind_of<TesObject>()), at(kind_of<AdsBaner>())});
    // Builds the text from the frame current at each call, so it counts additions of that frame
    // alone: after 29 frames it looks for "29 ad banner_add", one frame later for "30 ad
    // banner_add".
    auto added = [&] { return d.count(std::to_string(d.game.frame()) + " ad banner_add"); };
    d.frames(30 - 1);
    EXPECT_EQ(added(), 0);
    d.frames(1);
    EXPECT_EQ(added(), 1);
    auto& ads = static_cast<AdsStandin&>(d.game.ads());
    // With the controller's banner identifier and the SDK's size code 6.
    ASSERT_FALSE(ads.calls().empty());
    EXPECT_EQ(ads.calls().back().op, "banner_add");
    EXPECT_EQ(ads.calls().back().args, (std::vector<std::string>{d.game.settings().ads_banner_id, "6"}));
    d.frames(AdsStandin::kLoadFrames);
    EXPECT_TRUE(ads.banner_visible());
    EXPECT_EQ(d.count(std::to_string(d.game.frame()) + " ad banner_move"), 1);
    // The strip lies at the controller's place.
    auto strip = std::find_if(d.game.draw_list().items.begin(), d.game.draw_list().items.end(),
                              [](const DrawItem& i) { return i.kind == DrawItem::Kind::Rect && i.screen; });
    ASSERT_NE(strip, d.game.draw_list().items.end());
    EXPECT_EQ(strip->x, 265);
    EXPECT_EQ(strip->y, 450);
}

// A window that the test resizes.
struct ResizedWindow final : Device {
    // Read afresh at every query, so a size changed between two frames holds from the next query
    // on.
    int w = 850, h = 500;
    int display_width() const override { return w; }
    int display_height() const override { return h; }
    std::string os_type() const override { return "linux"; }
    bool app_paused() const override { return false; }
    double last_frame_us() const override { return 1e6 / 30; }
    void keep_screen_awake(bool) override {}
};

// The controller takes the banner's place from the display at its
// creation; the banner is moved there 40 frames later. A window resized
// from 850 by 500 to 1200 by 700 on the way (as the window manager maps it,
// 0.3 s in, or the frame before the move) still shows the 320 by 50 strip
// at the bottom centre of the window as it is, and so after a later resize.
TEST(AdsBanner, AResizeBeforeTheMoveLeavesTheStripAtTheBottomCentre) {
    // The first frame, then 9 frames at 30 a second (0.3 s), then 39, one before the move at frame
    // 40.
    for (int resized_before_frame : {1, 9, 39}) {
        SCOPED_TRACE(resized_before_frame);
        Services s;
        auto window = std::make_unique<ResizedWindow>();
        ResizedWindow& win = *window;
        s.ads = std::make_unique<AdsStandin>(&win);
        s.device = std::move(window);
        Game game(std::move(s));
        RoomDef menu;
        menu.name = "room_menu";
        menu.instances = {at(kind_of<TesObject>()), at(kind_of<AdsBaner>())};
        game.add_room(std::move(menu));
        game.start();
        auto strip = [&] {
            for (const DrawItem& i : game.draw_list().items)
                if (i.kind == DrawItem::Kind::Rect && i.screen) return std::array{i.x, i.y, i.w, i.h};
            // An impossible place, so that a missing strip fails the comparison and shows up in
            // its message.
            return std::array{-1.0, -1.0, -1.0, -1.0};
        };
        for (int f = 1; f <= 45; ++f) {
            // Resized before the frame runs, so frame f already sees the new size. Running to 45
            // passes the move at frame 40.
            if (f == resized_before_frame) {
                win.w = 1200;
                win.h = 700;
            }
            game.run_frame({});
        }
        ASSERT_TRUE(static_cast<AdsStandin&>(game.ads()).banner_visible());
        // (1200 - 320) / 2 = 440 and 700 - 50 = 650, where the place taken at creation was 265,
        // 450.
        EXPECT_EQ(strip(), (std::array{440.0, 650.0, 320.0, 50.0}));
        win.w = 1000;
        win.h = 600;
        game.run_frame({});
        // One frame after the second resize is enough: (1000 - 320) / 2 = 340 and 600 - 50 = 550.
        EXPECT_EQ(strip(), (std::array{340.0, 550.0, 320.0, 50.0}));
    }
}

TEST(AdsBanner, TheSecondStarterNeedsAnOControl) {
    for (bool with_control : {false, true}) {
        SCOPED_TRACE(with_control);
        std::vector<Placement> p{at(kind_of<AdsInterestial>())};
        // The control is placed after the starter, and the banner is still expected, so the
        // starter can't depend on the control standing before it in the list.
        if (with_control) p.push_back(at(kind_of<OControl>()));
        shell_test::RoomDriver d(850, 1000, p);
        d.frames(20);
        EXPECT_EQ(d.count("20 ad banner_add"), with_control ? 1 : 0) << "20 frames after its creation";
    }
}
