// The elapsed-time clock and the play-time display.
#include "player/number_text.h"
#include "player/obj_lag.h"
#include "player/object46.h"
#include "player/object76.h"
#include "player/object93.h"
#include "player/sound_track.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::player;

namespace {


// Runs the same check at 20 and 30 frames a second, so a mover that added a fixed distance each
// frame would fail one of the two.
class FrameTimeMover : public SongRoom, public ::testing::WithParamInterface<int> {};

TEST_P(FrameTimeMover, GainsSixtyUnitsARealSecondAtAnyFrameRate) {
    const int fps = GetParam();
    start({{&kind_of<Object46>(), 0, 0, {}}});
    // Microseconds per frame: at 20 fps each frame lasts 50000 and should move 3 units, at 30 fps
    // 2 units. Either way 10 * fps frames give 600.
    device->frame_us = 1e6 / fps;
    auto* mover = game->find<Object46>();
    frames(10 * fps);  // ten real seconds
    EXPECT_NEAR(mover->x, 600, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PlayerSlowAndNominal, FrameTimeMover, ::testing::Values(20, 30));

TEST_F(SongRoom, AFrameTheSystemHeldKeepsTheSpeedOfTheFrameBefore) {
    start({{&kind_of<Object46>(), 0, 0, {}}});
    frames(3);
    auto* mover = game->find<Object46>();
    const double x = mover->x;
    device->held = true;
    // If this stall were measured, the mover would jump 300 units. The expected 2 is 60 units a
    // second over the earlier 1/30 s frame.
    device->frame_us = 5e6;  // a long stall, not measured
    frame();
    EXPECT_NEAR(mover->x - x, 2.0, 1e-9);
}

// Pairs a kind that writes "waktu" with its factor from mover units to seconds. At 60 units a
// second, 0.01667 gives 1.0002 s of clock per real second and 0.0167 gives 1.002.
struct Writer {
    const Kind* kind;
    double factor;
};

class ElapsedClock : public SongRoom, public ::testing::WithParamInterface<Writer> {};

TEST_P(ElapsedClock, WritesTheSongClockFromTheMoverAndRunsThroughAPause) {
    start({{&kind_of<Object46>(), 0, 0, {}}, {GetParam().kind, 0, 0, {}}},
          [](SharedState& g) { g["jalan"] = true; });  // a paused song does not hold this clock
    frames(300);  // ten seconds at 30 frames a second
    // The writer's step sees the mover before this frame's motion.
    EXPECT_NEAR(waktu(), (600 - 2) * GetParam().factor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(PlayerObjLagAndSoundTrack, ElapsedClock,
                         ::testing::Values(Writer{&kind_of<ObjLag>(), 0.01667}, Writer{&kind_of<SoundTrack>(), 0.0167}));

TEST_F(SongRoom, PeriodCounterCountsOnlyPeriodsOfPlay) {
    start({{&kind_of<Object93>(), 0, 0, {}}});
    auto* counter = game->find<Object93>();
    frames(60);
    EXPECT_EQ(counter->x, 2);
    // The period that ends during these 30 frames adds nothing, yet the next one counts again once
    // the flag is cleared.
    global()["jalan"] = true;
    frames(30);
    EXPECT_EQ(counter->x, 2);
    global()["jalan"] = false;
    frames(30);
    EXPECT_EQ(counter->x, 3) << "the timer is always armed again";
}

TEST_F(SongRoom, ObjLagDrawsTheCounterAtTheViewAndPanjangInTheRoom) {
    start({{&kind_of<Object93>(), 0, 0, {}}, {&kind_of<ObjLag>(), 0, 0, {}}},
          [](SharedState& g) { g["panjang"] = 2.5; });
    // Moving the view tells the two texts apart: the counter lands at 300 + 100 = 400, while
    // "panjang" keeps its room position of 50.
    game->view().y = 300;
    frames(30);
    std::vector<std::string> texts;
    for (const DrawItem& it : game->draw_list().items) texts.push_back(it.text + "@" + std::to_string(int(it.y)));
    EXPECT_EQ(texts, (std::vector<std::string>{"1@400", "2.50@50"}));
}

// --- the play-time display

class PlayTime : public SongRoom {
protected:
    // The texts the display draws, each with its place relative to the view.
    std::map<std::string, std::string> drawn() {
        std::map<std::string, std::string> at;
        for (const DrawItem& it : game->draw_list().items) {
            EXPECT_EQ(it.font, 1);
            // Texts at the same height are joined in draw order, whatever their x, so a line drawn
            // in pieces reads as one string. The key is y minus the view's y, cut to a whole
            // number.
            at[std::to_string(int(it.y - game->view().y))] += it.text;
        }
        return at;
    }
    std::string display() { return drawn()["470"]; }
};

struct Shown {
    int seconds;
    const char* text;
};

// Lets the test framework print a failing parameter in readable form.
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << s.seconds << " s as " << s.text; }

class PlayTimeTable : public PlayTime, public ::testing::WithParamInterface<Shown> {};

TEST_P(PlayTimeTable, ShowsMinutesAndSecondsOfCountedSeconds) {
    start({{&kind_of<Object76>(), 0, 0, {}}});
    game->view().y = 1000;
    auto* d = game->find<Object76>();
    // Calls the alarm directly, once per counted second, since 6000 s would otherwise take 180000
    // frames. The single frame afterwards only refreshes the draw list and is too short to end a
    // 30-frame period.
    for (int i = 0; i < GetParam().seconds; ++i) d->on_alarm(0);
    frame();
    EXPECT_EQ(display(), std::string("Waktu = ") + GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, PlayTimeTable,
                         ::testing::Values(Shown{0, "00:00"}, Shown{59, "00:59"}, Shown{60, "01:00"}, Shown{61, "01:01"},
                                           Shown{600, "10:00"}, Shown{6000, "100:00"}));

TEST_F(PlayTime, CountsEveryThirtyFramesOfPlayAndDrawsTheClockAndFirstMark) {
    start({{&kind_of<Object76>(), 0, 0, {}}}, [](SharedState& g) {
        g["algoritma1"] = 5.1;
        g["waktu"] = 12.0;
    });
    frames(29);
    EXPECT_EQ(display(), "Waktu = 00:00");
    frame();
    EXPECT_EQ(display(), "Waktu = 00:01");
    // Set after frame 30 and cleared after frame 60, so the period ending at 60 is skipped and the
    // one ending at 90 brings the count to 2.
    global()["jalan"] = true;  // covers the end of the next period
    frames(30);
    global()["jalan"] = false;
    EXPECT_EQ(display(), "Waktu = 00:01");
    frames(30);
    EXPECT_EQ(display(), "Waktu = 00:02") << "counting goes on with the next period";
    EXPECT_EQ(drawn()["150"], "5.10");
    EXPECT_EQ(drawn()["200"], "12");
}

TEST_F(PlayTime, CreatedWhilePausedItStaysAtZero) {
    start({{&kind_of<Object76>(), 0, 0, {}}}, [](SharedState& g) { g["jalan"] = true; });
    // The pause lifts at frame 10, before a first period could end at 30. The count still stays at
    // zero through 300 frames of play, unlike a pause that begins after counting has started.
    frames(10);
    global()["jalan"] = false;
    frames(300);
    EXPECT_EQ(display(), "Waktu = 00:00");
}

TEST(NumberText, WholeNumbersAsDigitsOthersWithTwoDecimals) {
    EXPECT_EQ(number_text(5.1), "5.10");
    EXPECT_EQ(number_text(12.0), "12");
    EXPECT_EQ(number_text(-3.0), "-3");
    // Rounded to two decimals, not cut off, which would give 0.00.
    EXPECT_EQ(number_text(0.005), "0.01");
    EXPECT_EQ(number_text(Value("Belum")), "Belum");
    EXPECT_EQ(two_digits(7), "07");
    EXPECT_EQ(two_digits(42), "42");
    // Two digits is a minimum width: longer numbers keep all their digits.
    EXPECT_EQ(two_digits(123), "123");
}

} // namespace
