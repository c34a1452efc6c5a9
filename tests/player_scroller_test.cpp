// The lyric scrollers: time marks, latches, the view that follows them.
#include "player/lyric_object.h"
#include "player/obj_gerakv3.h"
#include "player/object99.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::player;

namespace {

// Runs the song room frame by frame under a clock the tests control, and checks how many 50-unit
// line steps the view has taken. A test starts the room with song flags or a timing table, moves
// the playing voice, runs frames and reads the view. A position set on the voice takes two frames
// to show: the first publishes it to the shared state, and the step of the second compares it with
// the marks. Built-in songs are scrolled by Object99 and the online form by ObjGerakv3, and one
// helper hands out either as a LyricScroller.
class Scroller : public SongRoom {
protected:
    // Line steps taken so far, read from the view (which centres the scroller).
    double steps() { return game->view().y / 50; }  // line steps of 50 units
    LyricScroller* scroller() {
        // Null when the room has neither kind, so tests assert the result before they read through
        // it.
        if (auto* s = game->find<Object99>()) return s;
        return game->find<ObjGerakv3>();
    }
    // Moves the followed sound: the next frame's clock reads `t`, the step after it compares it.
    void set_clock(double t) {
        // Matches by the handle in the shared state, so a sound must already be playing under it.
        // With no match nothing moves, which is why callers run a frame or play a stream first.
        for (auto& v : audio->voices_)
            if (v.handle == global().get("kecepatanlagu").real()) v.pos = t;
    }
};

TEST_F(Scroller, ViewStartsAtTheTopAndFollowsTheScrollerFiftyUnitsAStep) {
    start_song("menutupmata");
    frame();
    EXPECT_EQ(game->view_follow(), &kind_of<Object99>());
    EXPECT_EQ(game->view().y, 0);
    EXPECT_EQ(game->view().x, 0);
    // marks[4] is the fifth mark; the extra 0.01 puts the clock clearly above it, since a clock
    // equal to the mark would not fire it.
    set_clock(song_of_row(1).marks[4] + 0.01);  // past five marks at once
    frame();  // the clock reads it
    EXPECT_EQ(steps(), 0) << "a step reader sees the clock one frame late";
    frame();
    EXPECT_EQ(steps(), 5) << "a late clock catches up in one frame";
    ASSERT_TRUE(scroller());
    EXPECT_EQ(scroller()->y, kScrollerY + 250);
}

TEST_F(Scroller, MovesInTheStepAfterTheFrameWhoseReadPositionPassedEachMark) {
    const content::Song& song = song_of_row(1);
    start_song(song.flag);
    size_t passed = 0;
    double prev_track = 0;
    // At 30 frames a second this allows 300 seconds of song, and the loop ends sooner once the
    // last mark has passed.
    for (int f = 0; f < 30 * 300 && passed < song.marks.size(); ++f) {
        frame();
        size_t expect = 0;
        while (expect < song.marks.size() && prev_track > song.marks[expect]) ++expect;
        ASSERT_EQ(steps(), static_cast<double>(expect)) << "frame " << game->frame();
        passed = expect;
        // Saved after the check, so the next frame's steps are held against the position read in
        // this one. Saving it before the check would expect each move a frame early.
        prev_track = global().get("track").real();
    }
    EXPECT_EQ(passed, 35u);
    EXPECT_EQ(steps(), 35);
}

struct EdgeCase {
    int row;
    double offset;  // clock minus the first mark
    bool moves;
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& c) {
    return os << "row " << c.row << " at first mark " << std::showpos << c.offset;
}

class MarkTest : public Scroller, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MarkTest, AboveOrAtOrAboveWithTheTolerance) {
    const EdgeCase c = GetParam();
    const content::Song& song = song_of_row(c.row);
    // No song clock here: the test sets the clock itself.
    start({{&kind_of<Object99>(), kScrollerX, kScrollerY, {}}}, [&](SharedState& g) { g[song.flag] = true; });
    // With no Musik1 placed nothing overwrites this value, and the very next step compares it, so
    // one frame is enough.
    global()["waktu"] = song.marks[0] + c.offset;
    frame();
    EXPECT_EQ(steps(), c.moves ? 1 : 0) << "row " << c.row << " offset " << c.offset;
}

// The offsets lie on both sides of the comparison tolerance: 5e-6 counts as equal, 2e-5 as
// different. Row 1 needs to be above, so it stays at +5e-6 and moves at +2e-5. Row 21 needs only
// to be at the mark, so it moves even at -5e-6 but not at -2e-5.
INSTANTIATE_TEST_SUITE_P(PlayerRows1To20AndRows21To25, MarkTest,
                         ::testing::Values(EdgeCase{1, 0, false}, EdgeCase{1, 5e-6, false},
                                           EdgeCase{1, 2e-5, true}, EdgeCase{1, -5e-6, false},
                                           EdgeCase{20, 0, false}, EdgeCase{21, 0, true},
                                           EdgeCase{21, -5e-6, true}, EdgeCase{21, -2e-5, false},
                                           EdgeCase{25, 0, true}, EdgeCase{25, 5e-6, true}));

TEST_F(Scroller, NothingMovesBackWhenTheClockFalls) {
    start_song("menutupmata");
    frame();
    set_clock(20);
    frames(2);
    ASSERT_EQ(steps(), 2);
    set_clock(0);
    frames(3);
    EXPECT_EQ(steps(), 2);
    // Passes the same two marks a second time. Their latches are still set, so the count stays at
    // 2 instead of reaching 4.
    set_clock(20);
    frames(3);
    EXPECT_EQ(steps(), 2) << "each mark fires once";
}

TEST_F(Scroller, TwoSongsShareOneSetOfLatchesAndMoveOncePerMarkNumber) {
    const content::Song& a = song_of_row(1);   // 35 marks
    const content::Song& b = song_of_row(2);   // 45 marks, later ones
    start(song_room_placements(), [&](SharedState& g) {
        g[a.flag] = true;
        g[b.flag] = true;
    });
    auto passed = [](const content::Song& s, double t) {
        return static_cast<double>(std::count_if(s.marks.begin(), s.marks.end(), [&](double m) { return t > m; }));
    };
    double prev = 0;
    for (int f = 0; f < 30 * 320; ++f) {
        frame();
        // The latch belongs to the mark number, so mark k fires when either song's k-th time
        // passes. The count is therefore the larger of the two, not their sum: 45 at the end, not
        // 35 + 45 = 80.
        ASSERT_EQ(steps(), std::max(passed(a, prev), passed(b, prev))) << "frame " << game->frame();
        prev = global().get("track").real();
    }
    EXPECT_EQ(steps(), 45);
}

TEST_F(Scroller, TheLongestSongFitsTheRoom) {
    start_song("brovat5");  // 48 marks
    frame();
    set_clock(1000);
    frames(2);
    // steps() reads the view, not the scroller, so 48 also shows that the view was not held short
    // of it.
    EXPECT_EQ(steps(), 48);
    EXPECT_EQ(game->view().y, 2400) << "the view went the full way";
}

// --- the online form

class OnlineScroller : public Scroller {
protected:
    void start_online(const std::function<void(SharedState&)>& table) {
        start(song_room_placements(), [&](SharedState& g) {
            g["versi3"] = true;
            // Mark k lies at 10 + k seconds, so 11, 12 and so on to 109; the last one is then
            // moved out to 500.
            for (int k = 1; k <= 100; ++k) g.set("algoritma", k, 10.0 + k);
            g.set("algoritma", 100, 500.0);
            // Runs last, so a test can overwrite any default above. An empty function is skipped,
            // as calling it would throw.
            if (table) table(g);
        });
    }
    // Online audio is not the song start's: play a stand-in and hand its handle to the clock.
    void play_stream() { global()["kecepatanlagu"] = audio->play(audio->create_stream({}), 1, false); }
};

TEST_F(OnlineScroller, TurnsIntoTheOnlineScrollerWithTheViewOnIt) {
    start_online({});
    EXPECT_FALSE(game->exists<Object99>());
    ASSERT_TRUE(game->exists<ObjGerakv3>());
    EXPECT_EQ(game->view_follow(), &kind_of<ObjGerakv3>());
    ASSERT_TRUE(scroller());
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(scroller()->a(k), 0);
    EXPECT_EQ(scroller()->x, kScrollerX);
    EXPECT_EQ(scroller()->y, kScrollerY);
}

TEST_F(OnlineScroller, RunsTheTimingTableAndIgnoresASongFlag) {
    start_online([](SharedState& g) { g["menutupmata"] = true; });  // would fire at 12.9
    frame();
    play_stream();
    set_clock(12.95);
    frames(2);
    EXPECT_EQ(steps(), 2) << "11 and 12 are passed; the song flag's 12.9 plays no part";
    // Marks 1 to 20 lie at 11 to 30, so 30.5 passes twenty of them and stops short of the 31 of
    // mark 21.
    set_clock(30.5);
    frames(2);
    EXPECT_EQ(steps(), 20);
}

TEST_F(OnlineScroller, MissingMarksFireTogetherAndOutOfOrderMarksOncePerMark) {
    start_online([](SharedState& g) {
        for (int k = 1; k <= 100; ++k) g.set("algoritma", k, 0.0);  // a timing file that was not there
        g.set("algoritma", 3, 40.0);
        g.set("algoritma", 7, 20.0);
    });
    frame();
    play_stream();
    frames(3);  // read at 0, then above 0, then compared
    EXPECT_EQ(steps(), 98) << "every mark of 0 fires once the clock is above 0";
    // Passes mark 7 at 20 while mark 3 at 40 still waits: a mark does not need the lower-numbered
    // ones to have fired.
    set_clock(25);
    frames(2);
    EXPECT_EQ(steps(), 99);
    set_clock(45);
    frames(2);
    EXPECT_EQ(steps(), 100);
    EXPECT_LE(game->view().y + game->view().h, kSongRoomHeight) << "the room holds an online song's 100 marks";
}

TEST_F(OnlineScroller, DownArrowStepsByHandWithoutALatch) {
    start_online({});
    frame();
    play_stream();
    for (int i = 0; i < 3; ++i) key(Key::Down);
    EXPECT_EQ(steps(), 3);
    set_clock(11.5);
    frames(2);
    EXPECT_EQ(steps(), 4) << "the marks still fire: three lines ahead";
    ASSERT_TRUE(scroller());
    // Starts at 2 because mark 1, at 11, has fired by 11.5 and set its latch. The three steps by
    // hand set none, otherwise marks 2 and 3 would later be lost.
    for (int k = 2; k <= 100; ++k) EXPECT_EQ(scroller()->a(k), 0);
}

TEST_F(Scroller, BuiltInScrollerIgnoresTheDownArrow) {
    start_song("menutupmata");
    frame();
    key(Key::Down);
    EXPECT_EQ(steps(), 0);
}

} // namespace
