// The song clock, the song start and the lyric objects.
#include <set>

#include "platform/fonts.h"
#include "player/kembali_kemenu.h"
#include "player/lyric_object.h"
#include "player/musik_1.h"
#include "player/obj_panggil.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::player;

namespace {

// Records in its step what a step reader of the song clock sees.
struct ClockReader : Instance {
    static constexpr const char* kName = "test_clock_reader";
    // One entry per step, so index i belongs to the i-th frame after the start.
    std::vector<double> waktu, track;
    void on_step() override {
        waktu.push_back(global().get("waktu").real());
        track.push_back(global().get("track").real());
    }
};

using SongClock = SongRoom;

TEST_F(SongClock, StepReadersSeeThePositionOfTheFrameBefore) {
    start({{&kind_of<ClockReader>(), 0, 0, {}}, {&kind_of<Musik1>(), 0, 0, {}}},
          [](SharedState& g) { g["waktu"] = 7.0; });  // what the menu left would be 0; any value shows the lag
    auto* reader = game->find<ClockReader>();
    double h = audio->play(audio->find_asset("sound10"), 10, false);
    global()["kecepatanlagu"] = h;
    std::vector<double> read;  // the position musik_1 read in each frame
    for (int i = 0; i < 5; ++i) {
        frame();
        read.push_back(global().get("track").real());
        EXPECT_DOUBLE_EQ(waktu(), read.back()) << "the end step publishes this frame's position";
    }
    ASSERT_EQ(reader->waktu.size(), 5u);
    // The first step runs before any end step has published a position, so it still sees the value
    // set at the start.
    EXPECT_DOUBLE_EQ(reader->waktu[0], 7.0);
    for (size_t i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(reader->waktu[i], read[i - 1]);
    EXPECT_DOUBLE_EQ(read[0], 0.0);
    // The first read is 0 and each later frame adds 1/30, so the fifth read is 4/30.
    EXPECT_NEAR(read[4], 4.0 / 30, 1e-9);
}

TEST_F(SongClock, ReadsZeroForTheDefaultHandleAndStandsStillWhilePaused) {
    // No sound has been played, so the handle keeps its default and the clock must stay at 0.
    start({{&kind_of<Musik1>(), 0, 0, {}}});
    frames(3);
    EXPECT_EQ(waktu(), 0.0);
    global()["kecepatanlagu"] = audio->play(audio->find_asset("sound11"), 0, false);
    frames(10);
    audio->pause_all();
    // The ten frames before the pause read 0 to 9/30. This one reads the 10/30 the voice had
    // reached, and that is the value held.
    frame();
    const double held = waktu();
    EXPECT_NEAR(held, 10.0 / 30, 1e-9);
    frames(10);
    EXPECT_DOUBLE_EQ(waktu(), held);
    audio->resume_all();
    // The first frame after the resume still reads the held position; the second reads it 1/30
    // further on.
    frames(2);
    EXPECT_NEAR(waktu(), held + 1.0 / 30, 1e-9) << "resumes from where it stood, not from the time that passed";
}

// --- song start

TEST(SongStartOrder, TestsTheThirtyFlagsInTheirOrder) {
    // Menu rows in the order of the song start's tests; 0 marks a test of
    // the older song set, whose lyric objects live there.
    const std::vector<int> rows = {0,  12, 0,  15, 0,  3,  16, 1,  2,  4,  5,  7,  8,  6, 9,
                                   10, 11, 13, 14, 18, 19, 20, 0,  0,  17, 21, 22, 23, 24, 25};
    const std::vector<std::string_view> older = {"butirandebu", "separuhaku", "cintadalamhati", "samson", "seventeen"};
    const auto& order = song_start_order();
    ASSERT_EQ(order.size(), rows.size());
    size_t next_older = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == 0) {
            ASSERT_LT(next_older, older.size());
            EXPECT_EQ(order[i], older[next_older++]) << "test " << i + 1;
            // A flag of the older set can be tested by the song start and still has no lyric kind
            // here, so the lookup has to give null.
            EXPECT_EQ(lyric_kind_of_flag(order[i]), nullptr) << "no built-in song has " << order[i];
            continue;
        }
        EXPECT_EQ(order[i], song_of_row(rows[i]).flag) << "test " << i + 1;
        const Kind* k = lyric_kind_of_flag(order[i]);
        ASSERT_NE(k, nullptr) << order[i];
        EXPECT_EQ(k->name, song_of_row(rows[i]).lyric_object);
    }
    // Guards against a table with too few zeros, which would leave some older flags unchecked.
    EXPECT_EQ(next_older, older.size());
}

class SongStart : public SongRoom, public ::testing::WithParamInterface<int> {};

TEST_P(SongStart, TheFlaggedSongStartsInTheFirstFrameBeforeTheSteps) {
    const content::Song& song = song_of_row(GetParam());
    start_song(song.flag);
    // The start only builds the room; the flag is acted on when the first frame runs.
    EXPECT_TRUE(audio->plays.empty()) << "nothing plays before the room's first frame";
    frame();
    ASSERT_EQ(audio->plays.size(), 1u);
    const auto& p = audio->plays[0];
    EXPECT_EQ(audio->names[static_cast<size_t>(p.sound)], song.sound);
    EXPECT_EQ(p.priority, song.priority);
    EXPECT_FALSE(p.loop);
    // The clock follows this handle, so it has to be that of the sound just played.
    EXPECT_EQ(global().get("kecepatanlagu").real(), p.handle);
    const Kind* kind = Kinds::find(song.lyric_object);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(game->count(*kind), 1);
    // The end watch's first step already heard the song: no return timer.
    EXPECT_FALSE(game->exists<player::KembaliKemenu>());
    frames(30);
    EXPECT_EQ(audio->plays.size(), 1u) << "the song start runs once";
}

// The range is half open: rows 1 to 25.
INSTANTIATE_TEST_SUITE_P(PlayerAllRows, SongStart, ::testing::Range(1, 26));

TEST_F(SongRoom, NoFlagStartsNothing) {
    start(song_room_placements());
    frames(2);
    EXPECT_TRUE(audio->plays.empty());
    for (const Kind* k : lyric_kinds()) EXPECT_FALSE(game->exists(*k));
}

TEST_F(SongRoom, TwoFlagsStartBothAndTheClockFollowsTheLaterTest) {
    // menutupmata (row 1) is tested after dadali (row 12).
    start(song_room_placements(), [](SharedState& g) {
        g["menutupmata"] = true;
        g["dadali"] = true;
    });
    frame();
    ASSERT_EQ(audio->plays.size(), 2u);
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[0].sound)], "sound21");
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[1].sound)], "sound10");
    // Both tests store their handle in the same variable, so the second one replaces the first.
    // dadali is second in the order and menutupmata eighth, which leaves the clock on menutupmata.
    EXPECT_EQ(global().get("kecepatanlagu").real(), audio->plays[1].handle);
    ASSERT_TRUE(audio->voice_of("sound21"));
    audio->voice_of("sound21")->pos = 100;  // the earlier song is far on; the clock must not follow it
    frames(2);
    // Three frames have run and the first read 0, so the clock stands at 2/30. Had it followed the
    // other voice it would be near 100.
    EXPECT_NEAR(waktu(), 2.0 / 30, 1e-9);
}

// --- the lyric layout

TEST_F(SongRoom, LyricIsDrawnWhiteCentredFromY310EveryFiftyUnitsInTheDrawAlpha) {
    const content::Song& song = song_of_row(18);  // four long lines that wrap
    start_song(song.flag);
    frame();
    // Set between two frames: the lyric sets no alpha of its own, so the next frame's lines must
    // carry this one.
    game->draw_set_alpha(0.5);
    frame();
    std::vector<DrawItem> lines;
    for (const DrawItem& it : game->draw_list().items)
        if (it.kind == DrawItem::Kind::Text && it.font == kLyricFont) lines.push_back(it);
    // Wrapped pieces count as lines of their own. If the wrap gave one line more or fewer than
    // there are marks, the scroll would drift away from the text.
    ASSERT_EQ(lines.size(), song.marks.size()) << "one drawn line per time mark";
    const double mid = game->room_width() / 2;
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_DOUBLE_EQ(lines[k].y, 310 + 50 * static_cast<double>(k)) << k;
        double w = Fonts::shared().width(kLyricFont, lines[k].text);
        // The item's x is the left edge of the line after centring, so half the measured width is
        // added back to find its middle.
        EXPECT_NEAR(lines[k].x + w / 2, mid, 0.5) << lines[k].text;
        EXPECT_LE(w, kLyricWrap);
        EXPECT_EQ(lines[k].colour, kWhite);
        EXPECT_DOUBLE_EQ(lines[k].alpha, 0.5);
    }
    EXPECT_EQ(game->draw_state().halign, HAlign::Centre) << "the lyric leaves the alignment centred";
    EXPECT_EQ(game->draw_state().font, kLyricFont);
}

} // namespace
