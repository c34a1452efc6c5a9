// The unlock dialog: its opening, the pop-in and pop-out of the box and
// its answers, the answers' presses and what they draw.
#include <gtest/gtest.h>

#include "ads/obj_yakin.h"
#include "ads/object123.h"
#include "ads/tes_object.h"
#include "platform/ads_standin.h"
#include "platform/fonts.h"
#include "shell/obj_scroll.h"
#include "shell/shared_values.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::ads;

namespace {

// Not 0, so that room and display places differ: the box at 550 in the room is at 250 on the
// display. A mix-up of the two would show.
constexpr double kViewTop = 300;

// The controller is there for the answers to call on, and the scroller so that its removal by the
// dialog can be seen.
struct Dialog : shell_test::RoomDriver {
    Dialog()
        : RoomDriver(850, 1000, {{&kind_of<TesObject>(), 0, 0, {}}, {&kind_of<shell::ObjScroll>(), 0, 0, {}}}) {}
    // Opens the dialog between frames, with the view scrolled down.
    void open() {
        frames(1);
        // Set before the creation, because the dialog takes its place from the view: 300 + 250 =
        // 550 for the box.
        game.view().y = kViewTop;
        game.create<ObjYakin>(0, 0);
    }
    ObjYakin* box() { return game.find<ObjYakin>(); }
    // Tells the two answers apart by their exact x; null once they are gone.
    Object123* answer(double x) {
        Object123* found = nullptr;
        game.with_all<Object123>([&](Object123& o) {
            if (o.x == x) found = &o;
        });
        return found;
    }
    // Holds null pointers once the dialog has closed, so call it only while the box and both
    // answers stand.
    std::vector<PopIn*> parts() { return {box(), answer(Object123::kYaX), answer(Object123::kTidakX)}; }
    // Presses an answer at its place on the display and lets go.
    void press_answer(double x) {
        // The press is given in display units, so the view's top is left out: the answers lie at
        // 350 on the display and at 650 in the room.
        press(x, Object123::kTidakX == x || Object123::kYaX == x ? ObjYakin::kAnswerDy + 250 : 0);
        // The press needs a frame of its own to be seen before the release. That frame also makes
        // the first shrinking step.
        frames(1);
        release();
    }
    std::vector<std::string> ad_calls() const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (auto p = l.find(" ad "); p != std::string::npos) out.push_back(l.substr(p + 4));
        return out;
    }
    // 10 while the dialog waits for an answer, 100 from the press of either answer on.
    double permission() { return game.global().get(shared::mousebisa1).real(); }
};

} // namespace

TEST(UnlockDialog, OpeningTakesTheScrollerAwayAndHoldsTheTaps) {
    Dialog d;
    ASSERT_TRUE(d.game.exists<shell::ObjScroll>());
    d.open();
    EXPECT_FALSE(d.game.exists<shell::ObjScroll>());
    EXPECT_EQ(d.permission(), 10);
    ASSERT_NE(d.box(), nullptr);
    EXPECT_EQ(d.box()->x, 425);
    EXPECT_EQ(d.box()->y, kViewTop + 250);
    EXPECT_EQ(d.game.count(kind_of<Object123>()), 2);
    for (double x : {Object123::kYaX, Object123::kTidakX}) {
        ASSERT_NE(d.answer(x), nullptr) << x;
        EXPECT_EQ(d.answer(x)->y, kViewTop + 350);
    }
    // No frame has run since the creation, so the parts are still at scale 0, with `d` at 0 for
    // growing.
    for (PopIn* p : d.parts()) {
        EXPECT_EQ(p->image_xscale, 0);
        EXPECT_EQ(p->image_yscale, 0);
        EXPECT_EQ(p->d, 0);
    }
    // Nothing changes the permission until an answer, and the view stays.
    d.press(200, 100);
    d.move(200, 400);
    d.frames(5);
    d.release();
    d.frames(5);
    EXPECT_EQ(d.permission(), 10);
    EXPECT_EQ(d.game.view().y, kViewTop);
}

TEST(UnlockDialog, GrowsToFullSizeInTenStepsAndStays) {
    Dialog d;
    d.open();
    // Four steps more than the growth needs, to catch a scale that runs past 1.
    for (int step = 1; step <= 14; ++step) {
        d.frames(1);
        const double want = std::min(step, 10) / 10.0;
        for (PopIn* p : d.parts()) {
            SCOPED_TRACE(std::string(p->kind().name) + " step " + std::to_string(step));
            EXPECT_NEAR(p->image_xscale, want, 1e-9);
            EXPECT_NEAR(p->image_yscale, want, 1e-9);
            EXPECT_EQ(p->a, p->image_xscale);
            EXPECT_EQ(p->b, p->image_yscale);
        }
    }
    // Ten additions of 0.1 only reach 1 within the tolerance, and growth stops there.
    ASSERT_TRUE(d.box());
    // In doubles the sum is 0.9999999999999999, so a plain "less than 1" test would let an
    // eleventh step through, to about 1.1.
    EXPECT_NE(d.box()->image_yscale, 1);
}

TEST(UnlockDialog, AnAnswerClosesInAsManyStepsAsTheGrowthReached) {
    for (int grown : {1, 4, 10}) {
        SCOPED_TRACE("pressed at step " + std::to_string(grown + 1));
        Dialog d;
        d.open();
        d.frames(grown);
        ASSERT_TRUE(d.box());
        ASSERT_NEAR(d.box()->image_xscale, grown / 10.0, 1e-9);
        // The press runs before the frame's step, which already shrinks.
        d.press_answer(Object123::kTidakX);
        // Grown 4 steps, the parts stand at 0.3 after the press frame, then at 0.2 and 0.1, and
        // are gone after the fourth frame. Grown 1 step, the loop does not run at all, as the
        // press frame already closes the dialog.
        for (int left = grown - 1; left > 0; --left) {
            ASSERT_EQ(d.game.count(kind_of<Object123>()), 2) << left;
            for (PopIn* p : d.parts()) {
                EXPECT_EQ(p->d, 1);
                EXPECT_NEAR(p->image_xscale, left / 10.0, 1e-9);
                // The text stands one step larger than the image.
                EXPECT_NEAR(p->a, (left + 1) / 10.0, 1e-9);
            }
            d.frames(1);
        }
        EXPECT_FALSE(d.game.exists<ObjYakin>());
        EXPECT_FALSE(d.game.exists<Object123>());
    }
}

TEST(UnlockDialog, AnAnswerCannotBePressedBeforeItHasGrown) {
    Dialog d;
    // Written out instead of calling `open`, because the press has to come before the creation.
    // The answers then still have scale 0 when the press is handled and cover no area to hit.
    d.frames(1);
    d.game.view().y = kViewTop;
    d.press(Object123::kTidakX, 350);  // down in the same frame as the opening
    d.game.create<ObjYakin>(0, 0);
    d.frames(1);
    d.release();
    d.frames(1);
    ASSERT_TRUE(d.box());
    EXPECT_EQ(d.box()->d, 0);
    EXPECT_EQ(d.permission(), 10);
}

TEST(UnlockDialog, TheAnswers) {
    struct Case {
        const char* name;
        double x;
        bool video_ready;
        std::vector<std::string> calls;
        bool ready_after;
    } cases[] = {
        {"Ya with a video ready shows it", Object123::kYaX, true, {"show_rewarded"}, false},
        {"Ya without a video asks for one", Object123::kYaX, false, {"load_rewarded"}, false},
        {"Tidak shows nothing", Object123::kTidakX, true, {}, true},
        {"Tidak without a video asks for none", Object123::kTidakX, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        d.open();
        d.frames(10);
        // The stand-in holds a video by now; what counts is what the controller knows.
        ASSERT_TRUE(d.game.find<TesObject>());
        ASSERT_TRUE(d.game.find<TesObject>()->rewarded_loaded);
        d.game.find<TesObject>()->rewarded_loaded = c.video_ready;
        // Drops the calls of the controller's creation, so that the list compared below holds the
        // answer's own calls.
        d.log.clear();
        d.press_answer(c.x);
        EXPECT_EQ(d.ad_calls(), c.calls);
        EXPECT_EQ(d.game.find<TesObject>()->rewarded_loaded, c.ready_after);
        // The permission is back at once, while the box is still shrinking.
        EXPECT_EQ(d.permission(), 100);
        for (PopIn* p : d.parts()) EXPECT_EQ(p->d, 1);
        auto& sdk = static_cast<AdsStandin&>(d.game.ads());
        EXPECT_EQ(sdk.rewarded_showing(), c.video_ready && c.x == Object123::kYaX);
    }
}

TEST(UnlockDialog, APressOnTheBoxIsNoAnswer) {
    Dialog d;
    d.open();
    d.frames(10);
    // The middle of the box on the display, 100 above the row of answers.
    d.press(425, 250);
    d.frames(1);
    d.release();
    d.frames(1);
    ASSERT_TRUE(d.box());
    EXPECT_EQ(d.box()->d, 0);
    EXPECT_EQ(d.permission(), 10);
}

TEST(UnlockDialog, TheQuestionIsRedTheAnswersWhiteAllInFont3) {
    Dialog d;
    d.open();
    // Stops in mid-growth at scale 0.4, which shows that the texts grow with their parts. The
    // offsets of 50 and 15 above them are not scaled.
    d.frames(4);
    struct Want {
        const char* text;
        Colour colour;
        double x, top;
    } wants[] = {
        {"Lihat Video Untuk Membuka Lagu ?", Colour{255, 0, 0}, 425, kViewTop + 250 - 50},
        {"Ya", kWhite, Object123::kYaX, kViewTop + 350 - 15},
        {"Tidak", kWhite, Object123::kTidakX, kViewTop + 350 - 15},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.text);
        auto items = d.texts(w.text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].colour, w.colour);
        EXPECT_EQ(items[0].font, 3);
        EXPECT_NEAR(items[0].xscale, 0.4, 1e-9);
        EXPECT_NEAR(items[0].yscale, 0.4, 1e-9);
        EXPECT_NEAR(items[0].y, w.top, 1e-9);
        // Centred on x, whatever its width.
        EXPECT_LT(items[0].x, w.x);
        // The item's x is its left edge, with one unit of slack for rounding. A text 200 wide
        // takes 80 at this scale, so around 425 its left edge must lie above 384.
        EXPECT_GT(items[0].x + 1, w.x - Fonts::shared().width(3, w.text) * 0.4 / 2);
    }
    // The drawing has to put the alignment back, or texts drawn later would come out centred.
    EXPECT_EQ(d.game.draw_state().halign, HAlign::Left);
}
