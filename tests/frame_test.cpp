#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/headless/device.h"
#include "platform/sprite.h"

using namespace lirik;

namespace {

// Shared by the kinds below and not tied to a Game, so entries would leak from one test into the
// next without the clear in FrameTest::SetUp.
std::vector<std::string> g_log;

struct Recorder : Instance {
    static constexpr const char* kName = "test_recorder";
    void on_create() override {
        g_log.push_back("create");
        // The smallest count that still fires: set during creation, it runs out in the very first
        // frame.
        alarm[0] = 1;
    }
    void on_alarm(int n) override { g_log.push_back("alarm" + std::to_string(n)); }
    void on_step() override { g_log.push_back("step"); }
    void on_end_step() override { g_log.push_back("endstep"); }
    void on_draw() override { g_log.push_back("draw"); }
    void on_key_press(Key) override { g_log.push_back("key"); }
    void on_press_anywhere() override { g_log.push_back("touch"); }
};

// Writes a value in end step; a reader in step must see the previous frame's.
struct Writer : Instance {
    static constexpr const char* kName = "test_writer";
    void on_end_step() override { global()["clock"] = static_cast<double>(game().frame()); }
};
struct Reader : Instance {
    static constexpr const char* kName = "test_reader";
    std::vector<double> seen;
    // Before the first write the global is missing and reads as 0, which is the first value the
    // test expects.
    void on_step() override { seen.push_back(global().get("clock").real()); }
};

struct Leaver : Instance {
    static constexpr const char* kName = "test_leaver";
    void on_alarm(int) override {
        // Only files a request: the handler runs on, and the room is left at the end of the frame.
        game().goto_room("second");
        global()["after_request"] = 1;  // still runs
    }
    void on_create() override { alarm[0] = 3; }
};
struct Arrival : Instance {
    static constexpr const char* kName = "test_arrival";
    // The room name in the entry shows that the new room is already current when its instances are
    // created.
    void on_create() override { g_log.push_back("arrival create in " + game().room_name()); }
};

struct Base : Instance {
    static constexpr const char* kName = "test_base";
    int latch = 0;
    void on_destroy() override { g_log.push_back("base destroy"); }
};
// Has a latch of its own, unrelated to Base's by type, so a change carries the value over only
// through take_values. That runs before on_create, which can therefore already log the latch.
struct Changed : Instance {
    static constexpr const char* kName = "test_changed";
    int latch = 0;
    void take_values(const Instance& from) override {
        // The kind test guards the cast: a Turner also changes into this kind, and for it latch
        // stays 0.
        if (from.is<Base>()) latch = static_cast<const Base&>(from).latch;
    }
    void on_create() override { g_log.push_back("changed create latch=" + std::to_string(latch)); }
};

struct Sleeper : Instance {
    static constexpr const char* kName = "test_sleeper";
    int fired = 0, steps = 0;
    void on_create() override { alarm[0] = 5; }
    void on_alarm(int) override { ++fired; }
    void on_step() override { ++steps; }
};

int box_sprite() {
    // The static makes the registration happen once, however many instances ask for the sprite.
    // The painter fills 100 x 40 = 4000 pixels, so a change of size has to change that number too.
    static int id = Sprites::add({"test_box", 100, 40, 0, 0, 1, [](uint32_t* p, int) { std::fill(p, p + 4000, 0xffffffffu); }});
    return id;
}

// Alarms 0, 1, 2 hand over to each other every 5 frames.
struct Chain : Instance {
    static constexpr const char* kName = "test_chain";
    std::vector<std::pair<long, int>> fired;
    void on_create() override { alarm[0] = 1; }
    void on_alarm(int n) override {
        fired.emplace_back(game().frame(), n);
        // Alarm 2 hands back to alarm 0. The new count must not lose a frame in the frame that
        // sets it: if alarm 1 were counted down right after alarm 0 had set it, it would fire
        // after 4 frames instead of 5.
        alarm[(n + 1) % 3] = 5;
    }
};

struct Button : Instance {
    static constexpr const char* kName = "test_button";
    int pressed = 0, released = 0;
    // The sprite gives the instance its 100 by 40 area; presses, releases and overlaps are tested
    // against it.
    void on_create() override { sprite_index = box_sprite(); }
    void on_press() override { ++pressed; }
    void on_release() override { ++released; }
};
struct Bar : Instance {
    static constexpr const char* kName = "test_bar";
    void on_create() override { sprite_index = box_sprite(); }
};

// Has no behaviour: the test moves it by hand and the room's view tracks its position.
struct Follow : Instance {
    static constexpr const char* kName = "test_follow";
};

struct Deep : Instance {
    static constexpr const char* kName = "test_deep";
    // Leaves the alpha at 0.5 on purpose, so that Front, drawn later, can show whether the setting
    // lasts.
    void on_draw() override { g_log.push_back("deep"); game().draw_set_alpha(0.5); }
};
struct Front : Instance {
    static constexpr const char* kName = "test_front";
    void on_draw() override { g_log.push_back("front alpha=" + std::to_string(game().draw_state().alpha)); }
};

// Each test gets a fresh Game without any services, plus an empty log. Tests that need ads or HTTP
// use CoverTest instead.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Game game{Services{}};
    // Runs n frames with the same input, so a touch passed here is held throughout and not tapped
    // n times.
    void frames(int n, FrameInput in = {}) {
        for (int i = 0; i < n; ++i) game.run_frame(in);
    }
    static RoomDef room(std::string name, std::vector<Placement> p = {}) {
        RoomDef r;
        r.name = std::move(name);
        r.instances = std::move(p);
        return r;
    }
};

// Touch and key arrive in the same frame as the alarm, so one log shows the whole order: alarms,
// keys, touch, step, end step, draw. "create" comes first because start() creates the placed
// instances before any frame runs.
TEST_F(FrameTest, PhasesRunInOrderAndACreateAlarmOfOneFiresInTheFirstFrame) {
    game.add_room(room("r", {{&kind_of<Recorder>(), 0, 0}}));
    game.start();
    FrameInput in;
    in.touch_down = true;
    in.keys.push_back({Key::K, true});
    game.run_frame(in);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "alarm0", "key", "touch", "step", "endstep", "draw"}));
}

TEST_F(FrameTest, StepReadersSeeWhatEndStepWroteTheFrameBefore) {
    // The reader is created first, so instance order cannot hide the rule.
    game.add_room(room("r", {{&kind_of<Reader>(), 0, 0}, {&kind_of<Writer>(), 0, 0}}));
    game.start();
    frames(3);
    auto* r = game.find<Reader>();
    // Frame 1 reads the unset global as 0, frame 2 reads the 1 written at the end of frame 1, and
    // frame 3 reads 2.
    EXPECT_EQ(r->seen, (std::vector<double>{0, 1, 2}));
}

TEST_F(FrameTest, RoomChangeLetsTheEventFinishAndTakesEffectAtTheFrameEnd) {
    RoomDef second = room("second", {{&kind_of<Arrival>(), 0, 0}});
    // Runs once the room's placed instances exist, hence the 1 in the expected log.
    second.setup = [](Game& g) { g_log.push_back("setup sees arrival=" + std::to_string(g.exists<Arrival>())); };
    game.add_room(room("first", {{&kind_of<Leaver>(), 0, 0}, {&kind_of<Reader>(), 0, 0}}));
    game.add_room(std::move(second));
    game.start();
    frames(2);
    EXPECT_EQ(game.room_name(), "first");
    frames(1);  // the leaver's alarm fires in frame 3
    EXPECT_TRUE(game.global().get("after_request").is_true());
    EXPECT_EQ(game.room_name(), "second");
    EXPECT_FALSE(game.exists<Leaver>());
    EXPECT_EQ(g_log, (std::vector<std::string>{"arrival create in second", "setup sees arrival=1"}));
}

TEST_F(FrameTest, NextRoomFollowsTheRoomOrder) {
    game.add_room(room("a"));
    game.add_room(room("b"));
    game.start();
    // Requested between frames, so it takes effect at the end of the next one.
    game.goto_next_room();
    frames(1);
    EXPECT_EQ(game.room_name(), "b");
    game.goto_next_room();  // the last room has no next
    frames(1);
    EXPECT_EQ(game.room_name(), "b");
}

TEST_F(FrameTest, ChangeRunsDestroyAndNewCreateAtOnceAndKeepsValues) {
    game.add_room(room("r"));
    game.start();
    auto* b = game.create<Base>(12, 34);
    b->latch = 7;
    // No frame runs before the checks, so the count must still be 9 on the new instance.
    b->alarm[3] = 9;
    b->depth = -5;
    Instance* n = game.change(b, kind_of<Changed>());
    // The old kind's destroy comes first, then the new kind's create with the latch already
    // copied; both happen inside change(), without waiting for a frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"base destroy", "changed create latch=7"}));
    EXPECT_TRUE(n->is<Changed>());
    EXPECT_EQ(n->x, 12);
    EXPECT_EQ(n->y, 34);
    EXPECT_EQ(n->alarm[3], 9);
    EXPECT_EQ(n->depth, -5);
    EXPECT_FALSE(game.exists<Base>());
    EXPECT_TRUE(game.exists<Changed>());
    frames(1);  // the old object is freed safely at the frame's end
    EXPECT_EQ(game.count(kind_of<Changed>()), 1);
}

// A deactivated instance is hidden from exists and with_all, but the pointer to it stays valid.
// Its alarm freezes: 5 less 2 frames leaves 3, ten frames asleep take nothing off, and it fires in
// the third frame after waking. The steps are 2 before and 3 after, 5 in all.
TEST_F(FrameTest, DeactivatedInstancesStandStillAndResume) {
    game.add_room(room("r", {{&kind_of<Sleeper>(), 0, 0}}));
    game.start();
    auto* s = game.find<Sleeper>();
    frames(2);
    game.deactivate(s);
    EXPECT_FALSE(game.exists<Sleeper>());
    int seen = 0;
    game.with_all<Sleeper>([&](Sleeper&) { ++seen; });
    EXPECT_EQ(seen, 0);
    frames(10);
    EXPECT_EQ(s->fired, 0);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(s->alarm[0], 3);
    // The region holds the sleeper's position (0, 0), and with true it is the instances inside
    // that wake.
    game.activate_region(-10, -10, 20, 20, true);
    EXPECT_TRUE(s->active());
    frames(2);
    EXPECT_EQ(s->fired, 0);
    frames(1);
    EXPECT_EQ(s->fired, 1);
    EXPECT_EQ(s->steps, 5);
}

TEST_F(FrameTest, AnAlarmChainKeepsItsFullPeriods) {
    game.add_room(room("r", {{&kind_of<Chain>(), 0, 0}}));
    game.start();
    frames(17);
    auto* c = game.find<Chain>();
    EXPECT_EQ(c->fired, (std::vector<std::pair<long, int>>{{1, 0}, {6, 1}, {11, 2}, {16, 0}}));
}

TEST_F(FrameTest, DeactivationByRegionAndOverlap) {
    game.add_room(room("r"));
    game.start();
    auto* near = game.create<Button>(0, 0);
    auto* far = game.create<Button>(0, 1000);
    // With false it is the instances outside the region that are switched off: y 0 lies inside, y
    // 1000 does not.
    game.deactivate_region(0, 0, 850, 500, false);
    EXPECT_TRUE(near->active());
    EXPECT_FALSE(far->active());
    // The bar covers y 30 to 70 and the near button y 0 to 40, so they overlap by 10. The position
    // passed to place_meeting is only tried out; the button does not move.
    auto* bar = game.create<Bar>(0, 30);
    EXPECT_TRUE(game.place_meeting<Bar>(*near, near->x, near->y));
    EXPECT_FALSE(game.place_meeting<Bar>(*near, near->x, near->y - 30));  // touching edges do not meet
    game.destroy(bar);
    // A destroyed instance stops counting for overlaps at once, before a frame has run.
    EXPECT_FALSE(game.place_meeting<Bar>(*near, near->x, near->y));
}

TEST_F(FrameTest, PressAndReleaseOverAnInstanceGoThroughTheView) {
    game.add_room(room("r"));
    game.start();
    auto* b = game.create<Button>(0, 1000);
    // The view's top is at 990, so a touch at 20 on the screen is 990 + 20 = 1010 in the room,
    // inside the button's 1000 to 1040. Without the view it would miss.
    game.view().y = 990;
    FrameInput in;
    in.touch_down = true;
    in.raw_x = in.gui_x = 50;
    in.raw_y = in.gui_y = 20;
    game.run_frame(in);
    game.run_frame(in);  // held: no second press
    in.touch_down = false;  // lifts where it was
    game.run_frame(in);
    EXPECT_EQ(b->pressed, 1);
    EXPECT_EQ(b->released, 1);
    EXPECT_DOUBLE_EQ(game.touch_room_y(), 1010);
}

// The view keeps its target 250 below its top: y 250 gives 0, y 300 gives 50. A target at 10000 is
// held back at 2500, which is the room's height of 3000 less the view's 500.
TEST_F(FrameTest, ViewFollowsItsKindInsideTheRoom) {
    RoomDef r = room("song");
    r.height = 3000;
    r.follow = &kind_of<Follow>();
    r.instances = {{&kind_of<Follow>(), 425, 250}};
    game.add_room(std::move(r));
    game.start();
    auto* f = game.find<Follow>();
    frames(1);
    EXPECT_EQ(game.view().y, 0);
    f->y += 50;
    frames(1);
    EXPECT_EQ(game.view().y, 50);
    f->y = 10000;
    frames(1);
    EXPECT_EQ(game.view().y, 2500);
}

TEST_F(FrameTest, DrawOrderIsByDepthAndTheDrawStateLasts) {
    game.add_room(room("r"));
    game.start();
    // Front is created first but drawn last, since the greater depth is drawn first; creation
    // order cannot produce the expected log.
    game.create<Front>(0, 0)->depth = -1000;
    game.create<Deep>(0, 0)->depth = 10;
    frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"deep", "front alpha=0.500000"}));
}

} // namespace

namespace {

// Two instances that arm each other's alarm 1 from their alarm 0 in the same frame.
struct Partner : Instance {
    static constexpr const char* kName = "test_partner";
    Partner* other = nullptr;
    long fired1 = -1;
    void on_create() override { alarm[0] = 1; }
    void on_alarm(int n) override {
        // other is still null during on_create and is set by the test before the first frame, when
        // alarm 0 fires.
        if (n == 0 && other) other->alarm[1] = 3;
        if (n == 1) fired1 = game().frame();
    }
};

// Goes to a room from an alarm, and to another from its step, in one frame.
struct TwoRequests : Instance {
    static constexpr const char* kName = "test_two_requests";
    void on_create() override { alarm[0] = 2; }
    void on_alarm(int) override { game().goto_room("b"); }
    void on_step() override {
        // Frame 2 is the one in which the alarm set to 2 fires, and steps come after alarms, so
        // this is the later of the two requests.
        if (game().frame() == 2) game().goto_room("c");
    }
};

// Changes itself into Changed in its step, then writes through itself or
// through the instance the change returned.
struct Turner : Instance {
    static constexpr const char* kName = "test_turner";
    bool through_old = false;
    void on_step() override {
        // From here on, this is the replaced instance. It is kept until the end of the frame, so
        // through_old can still be read, but the live values belong to now.
        Instance* now = game().change(this, kind_of<Changed>());
        if (through_old)
            y += 50;
        else
            now->y += 50;
    }
};

// A full-screen ad that the test raises and takes down; it records the touches it gets.
struct CoverAds final : Ads {
    bool covering = false;
    std::vector<std::string> touches;
    int ticks = 0, skips = 0;
    void set_sink(EventSink*) override {}
    void init(const std::string&, const std::string&) override {}
    void load_interstitial() override {}
    void show_interstitial() override {}
    void load_rewarded(const std::string&) override {}
    void show_rewarded() override {}
    void banner_add(const std::string&, int) override {}
    void banner_move(double, double) override {}
    void banner_remove() override {}
    double banner_width() const override { return 0; }
    double banner_height() const override { return 0; }
    // Counts calls from the frame loop, which go on while the game itself is halted.
    void begin_frame() override { ++ticks; }
    bool covers_screen() const override { return covering; }
    // Notes only the edges of a touch; a finger that is merely held adds nothing.
    void touch(bool pressed, bool released, double, double) override {
        if (pressed) touches.push_back("press");
        if (released) touches.push_back("release");
    }
    // The panel, over the whole display, while it covers.
    void draw(DrawList& out, int w, int h) const override {
        if (covering) out.items.push_back(DrawItem::rect(0, 0, w, h, Colour{24, 24, 28}, 1, true));
    }
    void watch() override {}
    // Takes the cover down at once, so covers_screen() is already false when the caller looks
    // again.
    void skip() override {
        ++skips;
        covering = false;
    }
};

// HTTP whose transfers the test finishes; it counts the frame loop's polls.
struct PolledHttp final : Http {
    EventSink* sink = nullptr;
    int polls = 0;
    std::vector<double> finished;  // delivered at the next poll
    void set_sink(EventSink* s) override { sink = s; }
    double get_file(const std::string&, std::string_view, HttpKind) override { return 0; }
    void poll() override {
        ++polls;
        for (double id : finished) sink->post(HttpEvent::make(id, HttpEvent::kFinished, 10, 10));
        finished.clear();
    }
    bool network_connected(std::string_view) const override { return true; }
    void set_network_override(std::optional<bool>) override {}
};

// Everything of the game an instance can see, with the frame it saw it in.
struct Watcher : Instance {
    static constexpr const char* kName = "test_watcher";
    std::vector<std::string> seen;
    void on_create() override {
        sprite_index = box_sprite();
        // Set again by each firing, so the alarm returns every 3 frames for as long as the game
        // runs.
        alarm[0] = 3;
    }
    // The frame number in front shows when something was seen as well as in which order.
    void note(const std::string& what) { seen.push_back(std::to_string(game().frame()) + " " + what); }
    void on_alarm(int) override {
        note("alarm");
        alarm[0] = 3;
    }
    void on_step() override { note("step"); }
    void on_key_press(Key k) override { note("key press " + std::to_string(static_cast<int>(k))); }
    void on_key_release(Key k) override { note("key release " + std::to_string(static_cast<int>(k))); }
    void on_press_anywhere() override { note("touch"); }
    void on_http(const AsyncEvent& e) override { note("http " + format_real(e["id"].real())); }
    void on_ads(const AsyncEvent& e) override { note("ads " + e["type"].text()); }
    // Puts an item of the game's own in the draw list, so the cover test has a last frame to find
    // under the panel.
    void on_draw() override { game().draw_rect(x, y, 10, 10, kWhite, 1); }
};

} // namespace

TEST_F(FrameTest, AnAlarmThatAnotherAlarmSetsWaitsForTheNextFrameWhateverTheOrder) {
    game.add_room(room("r"));
    game.start();
    auto* first = game.create<Partner>(0, 0);
    auto* second = game.create<Partner>(0, 0);
    first->other = second;
    second->other = first;
    // Whichever partner runs first, one of them sets an alarm on an instance not yet handled in
    // this frame and the other on one already handled. Equal results show that the order makes no
    // difference.
    frames(5);
    // Set in frame 1, counted from frame 2: both fire in frame 4.
    EXPECT_EQ(first->fired1, 4);
    EXPECT_EQ(second->fired1, 4);
}

TEST_F(FrameTest, TheFirstRoomChangeOfAFrameWins) {
    game.add_room(room("a", {{&kind_of<TwoRequests>(), 0, 0}}));
    game.add_room(room("b"));
    game.add_room(room("c"));
    game.start();
    frames(2);  // the alarm asks for b, the later step for c
    EXPECT_EQ(game.room_name(), "b");
    game.goto_room("c");  // a request in a later frame is taken
    frames(1);
    EXPECT_EQ(game.room_name(), "c");
}

TEST_F(FrameTest, AWriteThroughAnInstanceThatChangeReplacedFailsLoudly) {
    game.add_room(room("r"));
    game.start();
    game.create<Turner>(0, 10);
    frames(1);  // through the returned instance: fine
    ASSERT_TRUE(game.exists<Changed>());
    ASSERT_TRUE(game.find<Changed>());
    // 10 + 50: the new instance took over the old y before the write.
    EXPECT_EQ(game.find<Changed>()->y, 60);
    // Set after creation but before the next frame, in which the step reads it.
    game.create<Turner>(0, 10)->through_old = true;
    EXPECT_THROW(frames(1), std::logic_error);
}

class CoverTest : public ::testing::Test {
protected:
    CoverAds* ads = nullptr;
    PolledHttp* http = nullptr;
    std::unique_ptr<Game> game;
    Button* button = nullptr;
    void SetUp() override {
        Services s;
        auto a = std::make_unique<CoverAds>();
        ads = a.get();
        s.ads = std::move(a);
        auto h = std::make_unique<PolledHttp>();
        http = h.get();
        s.http = std::move(h);
        s.device = std::make_unique<HeadlessDevice>();
        game = std::make_unique<Game>(std::move(s));
        RoomDef r;
        r.name = "r";
        game->add_room(std::move(r));
        game->start();
        button = game->create<Button>(0, 0);
    }
    void frame(bool down, double y = 20, std::vector<KeyEvent> keys = {}) {
        FrameInput in;
        in.touch_down = down;
        in.raw_x = in.gui_x = 50;
        in.raw_y = in.gui_y = y;
        in.keys = std::move(keys);
        game->run_frame(in);
    }
    // A watcher of the game's events from frame 2 on, with the screen
    // covered from then.
    Watcher* watch_under_a_cover() {
        auto* w = game->create<Watcher>(0, 200);
        w->alarm[0] = -1;
        frames(1);
        w->seen.clear();
        ads->covering = true;
        return w;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(false);
    }
    AsyncEvent ad_event(const char* type) {
        AsyncEvent ev;
        ev.type = AsyncEvent::Type::Ads;
        ev.map["type"] = type;
        return ev;
    }
};

// A finger held when a cover begins ends without a release, and one still
// held when the cover ends is not taken for a new press.
TEST_F(CoverTest, ACoverEndsTheTouchWithoutARelease) {
    frame(true);
    ASSERT_EQ(button->pressed, 1);
    ads->covering = true;
    frame(true);
    // The touch is over without a release, so a button held at that moment does not act as if it
    // had been tapped.
    EXPECT_FALSE(game->touch().down);
    EXPECT_FALSE(game->touch().released);
    ads->covering = false;
    // The finger has not left the screen since before the cover, so this must not count as a
    // press.
    frame(true);
    EXPECT_FALSE(game->touch().down);
    EXPECT_FALSE(game->touch().pressed);
    frame(false);
    EXPECT_FALSE(game->touch().released);
    EXPECT_EQ(button->released, 0);
    EXPECT_EQ(button->pressed, 1);
    frame(true);  // the next touch starts fresh
    frame(false);
    EXPECT_EQ(button->pressed, 2);
    EXPECT_EQ(button->released, 1);
}

// Under the cover the ad gets the finger's press and its release.
TEST_F(CoverTest, TheAdGetsTheTouchesMadeOverIt) {
    ads->covering = true;
    frame(true);
    // Held, so no second "press" is expected in the list.
    frame(true);
    frame(false);
    EXPECT_EQ(ads->touches, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(button->released, 0);
}

// The game stands still while a full-screen ad covers the screen (600 frame
// periods, 20 s): no alarm, step, touch or event; the ad's own clock runs and
// the window shows the game's last frame under the panel. What arrived
// meanwhile (an ad event, a transfer's end, another ad event) comes in the
// first frame after the close, in the order it came.
TEST_F(CoverTest, TheGameStandsStillUnderACoverAndCatchesUpAfterIt) {
    // Its alarm of 3 has one frame to go when the cover begins, so it must fire in frame 3, the
    // first one after the close.
    auto* w = game->create<Watcher>(0, 200);
    frames(2);
    ASSERT_EQ(w->seen, (std::vector<std::string>{"1 step", "2 step"}));
    const int ticks = ads->ticks;
    const size_t game_items = game->draw_list().items.size();
    ads->covering = true;
    game->post(ad_event("rewardedvideo_adopened"));
    for (int i = 0; i < 600; ++i) {
        // Put in between the two ad events, so the expected order can only come out if transfers
        // are still polled under the cover and their events queued.
        if (i == 100) http->finished.push_back(7);
        if (i == 200) game->post(ad_event("rewardedvideo_watched"));
        // The last round, i = 599, has the finger up, so no touch is carried over into the frame
        // after the close.
        frame(i % 2 == 0);  // taps on the panel, too
    }
    EXPECT_EQ(game->frame(), 2);
    EXPECT_EQ(w->seen.size(), 2u);
    EXPECT_EQ(ads->ticks, ticks + 600);
    // The game's last frame, then the panel, once.
    ASSERT_EQ(game->draw_list().items.size(), game_items + 1);
    // The last item is 850 wide, the whole display, which tells the panel from the watcher's 10 by
    // 10 square.
    EXPECT_EQ(game->draw_list().items.back().w, 850);
    game->post(ad_event("rewardedvideo_adclosed"));
    ads->covering = false;
    frames(1);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"1 step", "2 step", "3 ads rewardedvideo_adopened", "3 http 7",
                                                 "3 ads rewardedvideo_watched", "3 ads rewardedvideo_adclosed",
                                                 "3 alarm", "3 step"}));
    EXPECT_EQ(game->draw_list().items.size(), game_items);
}

// Back under a cover closes it, as its close button does; no key pressed
// under a cover reaches the game, not even its release after the close.
TEST_F(CoverTest, BackClosesTheCoverAndNoKeyReachesTheGame) {
    Watcher* w = watch_under_a_cover();
    frame(false, 20, {{Key::K, true}});
    frame(false, 20, {{Key::Back, true}});
    EXPECT_EQ(ads->skips, 1);
    EXPECT_FALSE(ads->covering);
    EXPECT_EQ(game->frame(), 1);
    frame(false, 20, {{Key::Back, false}, {Key::K, false}});
    frames(1);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"2 step", "3 step"}));
    // Keys pressed after the close are the game's again.
    frame(false, 20, {{Key::Back, true}});
    frame(false, 20, {{Key::Back, false}});
    EXPECT_EQ(w->seen, (std::vector<std::string>{"2 step", "3 step", "4 key press 0", "4 step", "5 key release 0",
                                                 "5 step"}));
}

// A key pressed and released under a cover leaves nothing held: after the
// close it is the game's as if the cover had never seen it. So is Back,
// whose press closes the cover, when its release comes in the same poll.
TEST_F(CoverTest, AKeyPressedAndReleasedUnderACoverIsTheGamesAgainAfterTheClose) {
    Watcher* w = watch_under_a_cover();
    frame(false, 20, {{Key::K, true}});
    frame(false, 20, {{Key::K, false}});
    frame(false, 20, {{Key::Back, true}, {Key::Back, false}});
    EXPECT_EQ(ads->skips, 1);
    EXPECT_FALSE(ads->covering);
    EXPECT_EQ(game->frame(), 1);
    frame(false, 20, {{Key::K, true}});
    frame(false, 20, {{Key::K, false}, {Key::Back, true}});
    frame(false, 20, {{Key::Back, false}});
    EXPECT_EQ(w->seen, (std::vector<std::string>{"2 key press 1", "2 step", "3 key release 1", "3 key press 0",
                                                 "3 step", "4 key release 0", "4 step"}));
}

// The desktop prints the log's failures, and only those.
TEST(GameLog, TheFailureSinkGetsFailuresAlone) {
    Game game{Services{}};
    std::vector<std::string> failures, lines;
    // The line is copied into a string, since the view need not outlive the call.
    game.on_failure = [&](std::string_view l) { failures.emplace_back(l); };
    game.on_log = [&](std::string_view l) { lines.emplace_back(l); };
    const std::pair<const char*, const char*> logged[] = {
        {"storage", "write failed bukavideo.ini global.bukavideo7"},
        {"ini refused", "global judul.ini: [global] x: a value over a line"},
        {"http failed", "http://127.0.0.1:9/none?dl=1 -> song5.ogg: could not connect"},
        {"http refused", "only http and https links are fetched"},
        {"fault", "an instance was written to after change() replaced it"},
        {"http get", "http://127.0.0.1:9/x -> song5.ogg"},
        {"http done", "song5.ogg"},
        {"room", "room_menu"},
        {"sound start", "sound10"},
        {"ad", "show_interstitial"},
        {"notice", "obj_show_message"},
    };
    for (const auto& [what, details] : logged) game.log(what, details);
    // A sink's line is the kind, a space and the details. The first five entries count as
    // failures; the other six are routine and must not show up here.
    EXPECT_EQ(failures, (std::vector<std::string>{"storage write failed bukavideo.ini global.bukavideo7",
                                                  "ini refused global judul.ini: [global] x: a value over a line",
                                                  "http failed http://127.0.0.1:9/none?dl=1 -> song5.ogg: could not connect",
                                                  "http refused only http and https links are fetched",
                                                  "fault an instance was written to after change() replaced it"}));
    // The general sink gets all 11 lines, so a failure goes to both.
    EXPECT_EQ(lines.size(), 11u);
}
