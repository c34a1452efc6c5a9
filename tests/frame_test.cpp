#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/sprite.h"

using namespace lirik;

namespace {

std::vector<std::string> g_log;

struct Recorder : Instance {
    static constexpr const char* kName = "test_recorder";
    void on_create() override {
        g_log.push_back("create");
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
    void on_step() override { seen.push_back(global().get("clock").real()); }
};

struct Leaver : Instance {
    static constexpr const char* kName = "test_leaver";
    void on_alarm(int) override {
        game().goto_room("second");
        global()["after_request"] = 1;  // still runs
    }
    void on_create() override { alarm[0] = 3; }
};
struct Arrival : Instance {
    static constexpr const char* kName = "test_arrival";
    void on_create() override { g_log.push_back("arrival create in " + game().room_name()); }
};

struct Base : Instance {
    static constexpr const char* kName = "test_base";
    int latch = 0;
    void on_destroy() override { g_log.push_back("base destroy"); }
};
struct Changed : Instance {
    static constexpr const char* kName = "test_changed";
    int latch = 0;
    void take_values(const Instance& from) override {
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
        alarm[(n + 1) % 3] = 5;
    }
};

struct Button : Instance {
    static constexpr const char* kName = "test_button";
    int pressed = 0, released = 0;
    void on_create() override { sprite_index = box_sprite(); }
    void on_press() override { ++pressed; }
    void on_release() override { ++released; }
};
struct Bar : Instance {
    static constexpr const char* kName = "test_bar";
    void on_create() override { sprite_index = box_sprite(); }
};

struct Follow : Instance {
    static constexpr const char* kName = "test_follow";
};

struct Deep : Instance {
    static constexpr const char* kName = "test_deep";
    void on_draw() override { g_log.push_back("deep"); game().draw_set_alpha(0.5); }
};
struct Front : Instance {
    static constexpr const char* kName = "test_front";
    void on_draw() override { g_log.push_back("front alpha=" + std::to_string(game().draw_state().alpha)); }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Game game{Services{}};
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
    EXPECT_EQ(r->seen, (std::vector<double>{0, 1, 2}));
}

TEST_F(FrameTest, RoomChangeLetsTheEventFinishAndTakesEffectAtTheFrameEnd) {
    RoomDef second = room("second", {{&kind_of<Arrival>(), 0, 0}});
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
    b->alarm[3] = 9;
    b->depth = -5;
    Instance* n = game.change(b, kind_of<Changed>());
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
    game.deactivate_region(0, 0, 850, 500, false);
    EXPECT_TRUE(near->active());
    EXPECT_FALSE(far->active());
    auto* bar = game.create<Bar>(0, 30);
    EXPECT_TRUE(game.place_meeting<Bar>(*near, near->x, near->y));
    EXPECT_FALSE(game.place_meeting<Bar>(*near, near->x, near->y - 30));  // touching edges do not meet
    game.destroy(bar);
    EXPECT_FALSE(game.place_meeting<Bar>(*near, near->x, near->y));
}

TEST_F(FrameTest, PressAndReleaseOverAnInstanceGoThroughTheView) {
    game.add_room(room("r"));
    game.start();
    auto* b = game.create<Button>(0, 1000);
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
        if (game().frame() == 2) game().goto_room("c");
    }
};

// Changes itself into Changed in its step, then writes through itself or
// through the instance the change returned.
struct Turner : Instance {
    static constexpr const char* kName = "test_turner";
    bool through_old = false;
    void on_step() override {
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
    void begin_frame() override {}
    bool covers_screen() const override { return covering; }
    void touch(bool pressed, bool released, double, double) override {
        if (pressed) touches.push_back("press");
        if (released) touches.push_back("release");
    }
    void draw(DrawList&, int, int) const override {}
    void watch() override {}
    void skip() override {}
};

} // namespace

TEST_F(FrameTest, AnAlarmThatAnotherAlarmSetsWaitsForTheNextFrameWhateverTheOrder) {
    game.add_room(room("r"));
    game.start();
    auto* first = game.create<Partner>(0, 0);
    auto* second = game.create<Partner>(0, 0);
    first->other = second;
    second->other = first;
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
    EXPECT_EQ(game.find<Changed>()->y, 60);
    game.create<Turner>(0, 10)->through_old = true;
    EXPECT_THROW(frames(1), std::logic_error);
}

class CoverTest : public ::testing::Test {
protected:
    CoverAds* ads = nullptr;
    std::unique_ptr<Game> game;
    Button* button = nullptr;
    void SetUp() override {
        Services s;
        auto a = std::make_unique<CoverAds>();
        ads = a.get();
        s.ads = std::move(a);
        game = std::make_unique<Game>(std::move(s));
        RoomDef r;
        r.name = "r";
        game->add_room(std::move(r));
        game->start();
        button = game->create<Button>(0, 0);
    }
    void frame(bool down, double y = 20) {
        FrameInput in;
        in.touch_down = down;
        in.raw_x = in.gui_x = 50;
        in.raw_y = in.gui_y = y;
        game->run_frame(in);
    }
};

// A finger held when a cover begins ends without a release, and one still
// held when the cover ends is not taken for a new press.
TEST_F(CoverTest, ACoverEndsTheTouchWithoutARelease) {
    frame(true);
    ASSERT_EQ(button->pressed, 1);
    ads->covering = true;
    frame(true);
    EXPECT_FALSE(game->touch().down);
    EXPECT_FALSE(game->touch().released);
    ads->covering = false;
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
    frame(true);
    frame(false);
    EXPECT_EQ(ads->touches, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(button->released, 0);
}
