/*
 * Checks the parts of the menu room, the backdrop painters and the art they draw. Tests of one
 * part put just that part in a RoomDriver room and move the view by hand, while those that depend
 * on the real menu layout start an AppDriver and run two frames first. Much of it turns on the
 * view's top: parts either follow it or use it to decide what to wake. The drawn sprites and texts
 * are read back after each frame, and the art is painted into plain pixel buffers.
 */
#include "catalogue/obj_info_online.h"
#include "content/songs.h"
#include "platform/sprite.h"
#include "shell/art.h"
#include "shell/back_ground.h"
#include "shell/backdrop_painter.h"
#include "shell/menu_song_button.h"
#include "shell/obj_bg_bawah.h"
#include "shell/obj_bkg_menu.h"
#include "shell/obj_draw_judul.h"
#include "shell/obj_instance_active.h"
#include "shell/obj_scroll.h"
#include "shell/object29.h"
#include "shell/shell.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::shell;
using shell_test::AppDriver;
using shell_test::RoomDriver;

namespace {

// The cover: drawn opaque for 26 frames (1.50 down to 1.00), fading over 49
// (0.98 down to 0.02), destroyed in its 76th step; it stays at the view's top.
TEST(ShellMenuCover, FramesOfTheFadeIn) {
    RoomDriver d(850, 3000, {{&kind_of<ObjBkgMenu>(), 0, 0, {}}});
    for (int step = 1; step <= 76; ++step) {
        // The view moves before every frame, so a cover that took its place only once, at
        // creation, would fail from the second step on.
        d.game.view().y = 7.0 * step;
        d.frames(1);
        auto drawn = d.sprites(art::menu_cover());
        if (step == 76) {
            EXPECT_FALSE(d.game.exists<ObjBkgMenu>());
            EXPECT_TRUE(drawn.empty());
            break;
        }
        ASSERT_EQ(drawn.size(), 1u) << "step " << step;
        // Step 26 gives 1.5 - 0.02 * 25 = 1.0, step 27 gives 0.98 and step 75 gives 0.02; step 76
        // would reach 0, and there the cover is gone instead.
        double expect = step <= 26 ? 1.0 : 1.5 - 0.02 * (step - 1);
        EXPECT_NEAR(drawn[0].alpha, expect, 1e-9) << "step " << step;
        EXPECT_EQ(drawn[0].x, 0);
        EXPECT_EQ(drawn[0].y, 7.0 * step);
    }
}

// The stored value is the remembered position before creation; view is the value expected
// afterwards, both in the view and in scrol100.
struct ScrollerStart {
    double room_height, stored, view;
};

class ShellScrollerCreation : public ::testing::TestWithParam<ScrollerStart> {};

// The view is 500 high, so a stored 30000 in a room of 26200 becomes 26200 - 500 = 25700. In a
// room of 300 the upper limit is -200, and the lower clamp then lifts the result to 0.
TEST_P(ShellScrollerCreation, ClampsTheRememberedPositionAndPlacesTheView) {
    const ScrollerStart c = GetParam();
    RoomDriver d(850, c.room_height);
    // The position must be stored before the creation, which is when the scroller reads it.
    d.game.global().set("scrol100", c.stored);
    d.game.create<ObjScroll>(0, 0);
    EXPECT_EQ(d.game.view().y, c.view);
    // The clamped position is written back too, so a stored value out of range does not live on.
    EXPECT_EQ(d.game.global().get("scrol100"), Value(c.view));
}

// The upper clamp first, then the lower one, which wins in a room shorter than the view.
INSTANTIATE_TEST_SUITE_P(Shell, ShellScrollerCreation,
                         ::testing::Values(ScrollerStart{26200, 300, 300}, ScrollerStart{26200, -40, 0},
                                           ScrollerStart{26200, 30000, 25700}, ScrollerStart{300, 100, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ShellScroller, ATouchAlreadyDownWhenItIsCreatedNeverGivesATap) {
    RoomDriver d;
    d.press(400, 200);
    // This frame takes in the press before the scroller exists, so the scroller meets a finger
    // that is held and not one that has just gone down.
    d.frames(1);
    d.game.create<ObjScroll>(0, 0);
    d.frames(3);
    EXPECT_EQ(d.game.global().get("mousebisa1"), Value(0));
    EXPECT_EQ(d.game.view().y, 0);
}

TEST(ShellMenuButtons, TheTwentyFiveStandOverTheirLabelsAndOnlyTwoKeepTheirPlace) {
    AppDriver d;
    d.frames(2);
    ASSERT_EQ(d.game.room_name(), "room_menu");
    std::vector<Instance::Box> boxes;
    for (const content::Song& s : content::songs()) {
        const Kind& k = MenuSongButton::kind(s.row);
        EXPECT_EQ(k.name, s.button);
        ASSERT_EQ(d.game.count(k), 1) << s.button;
        const Instance* b = d.game.find(k);
        // Rows 15 and 21 stay at their place and the others stand 2 units higher; moves_up in the
        // song table must agree with this.
        const bool stays = s.row == 15 || s.row == 21;
        EXPECT_EQ(s.moves_up, !stays) << s.row;
        EXPECT_EQ(b->x, row_place(s.row).x);
        EXPECT_EQ(b->y, row_place(s.row).y - (stays ? 0 : 2)) << s.row;
        // The label's line lies inside the button.
        Instance::Box box = b->box();
        EXPECT_LE(box.l, ObjDrawJudul::kLabelX);
        EXPECT_LE(box.t, s.label_y);
        // A label is taken to be 28 units high, so the button must reach at least that far below
        // the label's top.
        EXPECT_GE(box.b, s.label_y + 28) << s.row;
        boxes.push_back(box);
    }
    EXPECT_EQ(MenuSongButton::kind(1).name, "tmb_blitu");
    // Comparing neighbours is enough: the boxes were gathered from the top row down, so when each
    // ends at or above the start of the next, no two can overlap. Touching edges are allowed.
    EXPECT_EQ(MenuSongButton::kind(25).name, "tmbl_cinta_dalam_hati");
    // No point lies in two buttons, so one release chooses one song at most.
    for (size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_LE(boxes[i].b, boxes[i + 1].t) << "rows " << i + 1;
}

TEST(ShellMenuButtons, TheLastBuiltInRowEndsAboveTheFirstOnlineRow) {
    AppDriver d;
    d.frames(2);
    const Instance* last = d.game.find(MenuSongButton::kind(25));
    EXPECT_LT(last->box().b, 2001 + 80);
    // The sum is 2041 + 24000 + 40 = 26081, so the room must be higher than that to hold 300
    // online rows of 80 units.
    EXPECT_GT(kMenuHeight, 2041 + 80 * 300 + 40);
}

TEST(ShellMenuLabels, TwentyFiveBlackLinesAtTheirRowsWithOneUnitMoreBetweenRowsThreeAndFour) {
    AppDriver d;
    d.frames(2);
    for (const content::Song& s : content::songs()) {
        auto items = d.texts(std::string(s.label));
        // Exactly one item per label also catches a label that is drawn twice.
        ASSERT_EQ(items.size(), 1u) << s.label;
        EXPECT_EQ(items[0].x, 50);
        EXPECT_EQ(items[0].y, s.label_y);
        EXPECT_EQ(items[0].colour, kBlack);
        EXPECT_EQ(items[0].font, 1);
    }
    const auto& songs = content::songs();
    EXPECT_EQ(songs[0].label_y, 153);
    EXPECT_EQ(songs[3].label_y - songs[2].label_y, 79);
    // The other 23 gaps are 78 units each: 153 + 23 * 78 + 79 = 2026. Moving one row shifts this
    // end value as well.
    EXPECT_EQ(songs[24].label_y, 2026);
}

TEST(ShellBottomBar, HeldAtTheViewsTopPlus470) {
    RoomDriver d(850, 3000, {{&kind_of<ObjBgBawah>(), 0, 0, {}}});
    d.game.view().y = 1234;
    d.frames(1);
    const Instance* bar = d.game.find(kind_of<ObjBgBawah>());
    EXPECT_EQ(bar->x, 425);
    EXPECT_EQ(bar->y, 1234 + 470);
    // It covers the view's bottom edge, where the banner lies.
    EXPECT_EQ(bar->box().b, 1234 + 500);
}

TEST(ShellReactivation, WakesSleepersWithinTwoHundredUnitsOfTheView) {
    RoomDriver d(850, 5000, {{&kind_of<ObjInstanceActive>(), 0, 0, {}}});
    d.game.view().y = 1000;
    struct Case {
        double y;
        bool wakes;
    };
    // With the view from 1000 to 1500 the woken band runs from 800 to 1700, both ends included;
    // 790 and 1710 lie just outside it.
    const Case cases[] = {{790, false}, {800, true}, {1250, true}, {1700, true}, {1710, false}};
    std::vector<Instance*> sleepers;
    for (const Case& c : cases) {
        Instance* i = d.game.create<Object29>(400, c.y + 2);  // a point at c.y once it moved up
        // Each sleeper is put to sleep after its creation, so the move up by 2 units has already
        // happened and it rests at c.y.
        d.game.deactivate(i);
        sleepers.push_back(i);
    }
    d.frames(1);
    for (size_t i = 0; i < sleepers.size(); ++i) EXPECT_EQ(sleepers[i]->active(), cases[i].wakes) << cases[i].y;
}

// A scroller made after the bar and the re-activation (as after the unlock
// dialog): both still follow the view of the frame they run in.
TEST(ShellMenuScroll, BarAndReactivationSeeTheViewOfTheirOwnFrameWhateverTheOrder) {
    RoomDriver d(850, 5000, {{&kind_of<ObjBgBawah>(), 0, 0, {}}, {&kind_of<ObjInstanceActive>(), 0, 0, {}}});
    d.game.create<ObjScroll>(0, 0);
    // Beyond the margin of the view at 0, within that of the view at 150.
    Instance* sleeper = d.game.create<Object29>(400, 845 + 2);
    d.game.deactivate(sleeper);
    d.press(400, 400);
    // The press needs a frame of its own, so that the scroller knows where the finger started
    // before it moves.
    d.frames(1);
    d.move(400, 250);  // drags the view 150 units down
    d.frames(1);
    ASSERT_EQ(d.game.view().y, 150);
    EXPECT_EQ(d.game.find(kind_of<ObjBgBawah>())->y, 150 + 470);
    EXPECT_TRUE(sleeper->active());
}

TEST(ShellObject29, MovesUpTwoUnitsWhenCreated) {
    RoomDriver d;
    EXPECT_EQ(d.game.create<Object29>(10, 100)->y, 98);
}

TEST(ShellPainters, StayAtTheirPlaceOnTheScreenWhileTheViewMoves) {
    RoomDriver d(850, 5000,
                 {{&kind_of<DrawBack>(), 0, 0, {}},
                  {&kind_of<Object72>(), 0, 0, {}},
                  {&kind_of<BackgroundVersi2>(), 0, 0, {}},
                  {&kind_of<Object82>(), 0, 0, {}},
                  {&kind_of<Object94>(), 0, 0, {}}});
    // dx and dy are distances from the view's top left corner; the view's x stays at 0 here, so dx
    // is also the x in the room.
    struct Expect {
        int sprite;
        double dx, dy;
    };
    const Expect expect[] = {{art::backdrop(19), 0, 0},
                             {art::sprite4(), 431, 38},
                             {art::sprite8(), 0, 250},
                             {art::backdrop(20), 0, 0},
                             {art::backdrop(21), 0, 0}};
    for (double top : {0.0, 640.0, 3210.0}) {
        d.game.view().y = top;
        // An alpha of 0.25 shows up a painter that sets an alpha of its own, and also one that
        // changes it for the painters drawn after it.
        d.game.draw_set_alpha(0.25);  // painters draw in the current alpha
        d.frames(1);
        for (const Expect& e : expect) {
            auto drawn = d.sprites(e.sprite);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].x, e.dx);
            EXPECT_EQ(drawn[0].y, top + e.dy);
            EXPECT_EQ(drawn[0].frame, 0);
            EXPECT_EQ(drawn[0].alpha, 0.25);
        }
    }
}

TEST(ShellBackGround, PicksOneOfTheTwoDarkBackdropsAndBothComeUp) {
    int picked82 = 0, picked94 = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        RoomDriver d;
        // The seed has to be fixed and applied before the creation, since that is when the
        // backdrop is picked. The 40 seeds are the same in every run, so the result does not vary.
        d.game.set_fixed_seed(seed);
        d.game.randomize();
        d.game.create<BackGround>(0, 0);
        int n82 = d.game.count(kind_of<Object82>()), n94 = d.game.count(kind_of<Object94>());
        EXPECT_EQ(n82 + n94, 1);
        picked82 += n82;
        picked94 += n94;
    }
    EXPECT_GT(picked82, 0);
    EXPECT_GT(picked94, 0);
}

// The waiting screens' emblem and waves stand at the room's middle height,
// where the catalogue's info text is centred: three lines of it, with their
// descenders, must fall on nothing but the backdrop.
TEST(ShellArt, TheWaitingEmblemLeavesRoomForThreeLinesOfInfoText) {
    const SpriteDef& s = Sprites::get(art::sprite8());
    std::vector<uint32_t> px(static_cast<size_t>(s.width) * s.height, 0);
    s.paint(px.data(), 0);
    // Three centred lines reach 1.5 line distances below the middle, and 6 more rows leave room
    // for the descenders. The sprite's top row lies at the middle height, so these are its first
    // rows.
    const int clear_rows = static_cast<int>(1.5 * catalogue::ObjInfoOnline::kLineSeparation + 6);
    for (int y = 0; y < clear_rows; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(px[static_cast<size_t>(y) * s.width + x] >> 24, 0u) << "at " << x << "," << y;
}

TEST(ShellArt, EverySpritePaintsWithinItsSizeAndIsNotBlank) {
    for (int id : {art::row_button(), art::bottom_bar(), art::menu_cover(), art::backdrop(19), art::backdrop(20),
                   art::backdrop(21), art::sprite4(), art::sprite8()}) {
        const SpriteDef& s = Sprites::get(id);
        // The 16 extra pixels at the end are a guard: a painter that runs past its size overwrites
        // the marker value there.
        std::vector<uint32_t> px(static_cast<size_t>(s.width) * s.height + 16, 0xdeadbeefu);
        s.paint(px.data(), 0);
        for (size_t i = px.size() - 16; i < px.size(); ++i) ASSERT_EQ(px[i], 0xdeadbeefu) << s.name;
        size_t opaque = 0;
        for (size_t i = 0; i + 16 < px.size(); ++i) opaque += (px[i] >> 24) > 0;
        EXPECT_GT(opaque, px.size() / 10) << s.name;
    }
    // Full-view images cover the whole view.
    for (int id : {art::menu_cover(), art::backdrop(19), art::backdrop(20), art::backdrop(21)}) {
        const SpriteDef& s = Sprites::get(id);
        EXPECT_EQ(s.width, 850);
        EXPECT_EQ(s.height, 500);
        // The buffer starts at 0, which is fully transparent, so a pixel the painter misses fails
        // the opacity check just as a translucent one does.
        std::vector<uint32_t> px(850 * 500);
        s.paint(px.data(), 0);
        for (uint32_t p : px) ASSERT_EQ(p >> 24, 0xffu) << s.name;
    }
}

} // namespace
