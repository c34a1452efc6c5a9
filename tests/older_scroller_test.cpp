// obj_gerakv2, the older online list's scroller, placed in a test room
// with the clocks driven by hand: its mark blocks, the shared latches and
// its hold on the view.
#include <algorithm>
#include <vector>

#include "content/older.h"
#include "older_songs/obj_gerakv2.h"
#include "player/object99.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::older_songs;

namespace {

const std::vector<double>& marks_of(int song) { return content::older_list_blocks().at(static_cast<size_t>(song - 31)).marks; }

class OlderScroller : public SongRoom {
protected:
    static constexpr double kX = 425, kY = 250;

    // The scroller, and the play flags of these songs true.
    void place(std::vector<int> songs, std::vector<Placement> more = {}) {
        std::vector<Placement> p = {{&kind_of<ObjGerakv2>(), kX, kY, {}}};
        p.insert(p.end(), more.begin(), more.end());
        start(p, [&](SharedState& g) {
            for (int m = 31; m <= 57; ++m) g.set("v", m, false);
            for (int m : songs) g.set("v", m, true);
        });
        scroller = game->find<ObjGerakv2>();
    }
    // One frame with the song clock (as the step reads it) and the second counter at these values.
    void at(double waktu, double gerak = 0) {
        global()["waktu"] = waktu;
        global()["gerak"] = gerak;
        frame();
    }
    int moves() const { return static_cast<int>((scroller->y - kY) / 50); }
    int latches_set() const {
        int n = 0;
        for (int k = 1; k <= 100; ++k) n += scroller->a(k);
        return n;
    }
    ObjGerakv2* scroller = nullptr;
};

TEST_F(OlderScroller, NoFlagTrueNeverMovesAndHoldsTheViewEveryFrame) {
    place({});
    EXPECT_EQ(game->view_follow(), &kind_of<ObjGerakv2>()) << "at its creation";
    for (int t = 0; t < 320; t += 4) {
        game->set_view_follow(nullptr);  // whatever else took it in between
        at(t, t);
        EXPECT_EQ(game->view_follow(), &kind_of<ObjGerakv2>()) << "again at the end of its step";
    }
    EXPECT_DOUBLE_EQ(scroller->y, kY);
    EXPECT_DOUBLE_EQ(scroller->x, kX);
    EXPECT_EQ(latches_set(), 0);
}

TEST_F(OlderScroller, AClockAtZeroFiresNothingAJumpToAHundredFiresSeventeenMarksInOneStep) {
    place({33});
    at(0);
    at(0);
    EXPECT_EQ(moves(), 0);
    at(100);
    EXPECT_EQ(moves(), 17) << "a1 to a17 (78.72); a18 is 124.53";
    EXPECT_DOUBLE_EQ(scroller->y, kY + 850);
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(scroller->a(k), 1) << k;
    EXPECT_EQ(scroller->a(18), 0);
}

TEST_F(OlderScroller, ASongClockExactlyOnAMarkDoesNotFireItTheNextLargerOneDoes) {
    place({33});
    const double a1 = marks_of(33)[0];
    at(a1);
    EXPECT_EQ(moves(), 0);
    at(a1 + 0.01);
    EXPECT_EQ(moves(), 1);
}

TEST_F(OlderScroller, TheSecondCounterFiresAtOrAboveAndA1OnlyLate) {
    place({57});
    at(0, 32);
    EXPECT_EQ(moves(), 0);
    at(0, 33);
    EXPECT_EQ(moves(), 1) << "a2 (33) fires at a count of exactly 33";
    EXPECT_EQ(scroller->a(2), 1);
    at(0, 37);
    EXPECT_EQ(scroller->a(3), 1) << "a3 (36.75) at 37";
    at(0, 285);
    EXPECT_EQ(scroller->a(1), 0) << "a1 is 285.5";
    at(0, 286);
    EXPECT_EQ(scroller->a(1), 1);
    EXPECT_EQ(moves(), 69);
}

TEST_F(OlderScroller, TwoMarksWithinOneSecondFireTogether) {
    place({52});
    at(0, 214);
    const int before = moves();
    EXPECT_EQ(scroller->a(67), 0);
    at(0, 215);
    EXPECT_EQ(moves() - before, 2) << "a67 (214.2) and a68 (214.6): 100 units";
    EXPECT_EQ(scroller->a(67), 1);
    EXPECT_EQ(scroller->a(68), 1);
}

TEST_F(OlderScroller, Song52MovesOnceAtEachMarkInTimeOrderA1BetweenA88AndA89) {
    place({52});
    std::vector<int> moved_at;  // the counts at which the scroller moved, once per move
    for (int count = 0; count <= 300; ++count) {
        const int before = moves();
        at(0, count);
        for (int i = before; i < moves(); ++i) moved_at.push_back(count);
    }
    ASSERT_EQ(moved_at.size(), 90u);
    EXPECT_EQ(moved_at.front(), 13) << "a2 = 12.95 comes first";
    // The counts at which marks fall due: the first whole count at or above each.
    std::vector<int> due;
    for (double m : marks_of(52)) due.push_back(static_cast<int>(std::ceil(m - 1e-9)));
    std::sort(due.begin(), due.end());
    EXPECT_EQ(moved_at, due);
    EXPECT_EQ(std::count(moved_at.begin(), moved_at.end(), 286), 1) << "a1 adds its move at 286";
}

TEST_F(OlderScroller, Song35sTopMarkFiresOnlyAboveThreeHundredAndTwo) {
    place({35});
    at(302);
    EXPECT_EQ(moves(), 40);
    EXPECT_EQ(scroller->a(41), 0);
    at(302.01);
    EXPECT_EQ(scroller->a(41), 1);
}

// Latches belong to the instance: with two blocks true, mark k moves the
// scroller once, at the earlier of the two songs' k-th marks.
TEST_F(OlderScroller, TwoSongsTogetherMoveOncePerLatchNumber) {
    place({33, 34});
    const auto& a = marks_of(33);
    const auto& b = marks_of(34);
    std::vector<double> due;  // when each latch number falls due
    for (size_t k = 0; k < b.size(); ++k) due.push_back(k < a.size() ? std::min(a[k], b[k]) : b[k]);
    std::sort(due.begin(), due.end());
    std::vector<double> moved_at;
    for (int step = 0; step <= 250 * 20; ++step) {
        const double t = step / 20.0;
        const int before = moves();
        at(t);
        for (int i = before; i < moves(); ++i) moved_at.push_back(t);
    }
    EXPECT_EQ(moves(), 49) << "not 87";
    ASSERT_EQ(moved_at.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i) {
        EXPECT_GT(moved_at[i], due[i]) << i;
        EXPECT_LE(moved_at[i], due[i] + 0.05 + 1e-9) << "in the first step past the mark";
    }
}

TEST_F(OlderScroller, AClockThatFallsBackClearsNothingAndALateFlagCatchesUp) {
    place({});
    at(150);
    EXPECT_EQ(moves(), 0) << "the block is not run while its flag is false";
    global().set("v", 31, true);
    at(150);
    const int due = static_cast<int>(std::count_if(marks_of(31).begin(), marks_of(31).end(), [](double m) { return m < 150; }));
    EXPECT_EQ(moves(), due) << "every passed mark fires in the first step with the flag true";
    at(0);
    at(0);
    EXPECT_EQ(moves(), due);
    at(151);
    EXPECT_EQ(moves(), due) << "no mark fires twice";
}

// Beside the built-in scroller, which takes the view only at its creation:
// the view stands still at obj_gerakv2 while object99 moves on by its marks.
TEST_F(OlderScroller, HoldsTheViewWhileObject99Moves) {
    place({}, {{&kind_of<player::Object99>(), 425, 250, {}}});
    global()["menutupmata"] = true;
    EXPECT_EQ(game->view_follow(), &kind_of<player::Object99>()) << "object99 was created last";
    auto* o99 = game->find<player::Object99>();
    const double view_y = game->view().y;
    for (int step = 0; step < 300 * 2; ++step) at(step / 2.0);
    EXPECT_GT(o99->y, 250 + 50 * 30) << "object99 moved by its own marks";
    EXPECT_EQ(game->view_follow(), &kind_of<ObjGerakv2>());
    EXPECT_DOUBLE_EQ(game->view().y, view_y);
    EXPECT_DOUBLE_EQ(scroller->y, kY);
}

} // namespace
