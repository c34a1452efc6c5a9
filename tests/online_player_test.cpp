// The online song player in the song room: the start of the chosen
// stream, its lyric in the lyric layout, and how the song room holds,
// pauses and ends an online song.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "online_player/obj_periksa_data.h"
#include "online_player/obj_song_online.h"
#include "online_player/online_player.h"
#include "online_player/online_song_order.h"
#include "platform/fonts.h"
#include "platform/storage.h"
#include "player/kembali_kemenu.h"
#include "player/lyric_object.h"
#include "player/obj_sound_stop.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::online_player;
using lirik::player::kLyricFont;
using lirik::player::kLyricWrap;

namespace {

// The song room as the app places it: the player's objects, then the online player's.
std::vector<Placement> song_room() {
    std::vector<Placement> p = player::song_room_placements();
    for (Placement& o : online_player::song_room_placements()) p.push_back(std::move(o));
    return p;
}

// A song room for the online songs `chosen`, each with a stream of its own
// and the given lyric text; a complete timing table whose marks lie past
// the song's end, as a played song's table would after the loader.
class OnlineRoom : public SongRoom {
protected:
    std::map<int, int> stream;  // song -> stream id

    // Sets up all 300 songs as not chosen, then the chosen ones, then the flags and the table.
    // `more` runs last, so a test can override any of these values before the room's first frame.
    void start_online(const std::map<int, std::string>& chosen, const std::function<void(SharedState&)>& more = {}) {
        start(song_room(), [&](SharedState& g) {
            // An unchosen flag holds the text "false", not a boolean, and unchosen streams and
            // lyrics hold the text "link". A song that is wrongly taken as chosen would therefore
            // show up in the plays or the drawn lines.
            for (int n = 1; n <= 300; ++n) {
                g.set("ol", n, "false");
                g.set("song", n, "link");
                g.set("tex", n, "link");
            }
            for (const auto& [n, text] : chosen) {
                // The id is kept because later checks identify a song by it. A second call in one
                // test replaces the ids of the songs it names and leaves the other entries in the
                // map.
                stream[n] = audio->create_stream({});
                g.set("ol", n, true);
                g.set("song", n, stream[n]);
                g.set("tex", n, text);
            }
            g["versi3"] = true;
            // Starts false so that a test can see playback turn it true.
            g["dataada"] = false;
            g["track"] = 0;
            // Marks 1 to 99 become 1001 to 1099, far beyond the few seconds a test plays, so the
            // view stays still unless a test sets nearer marks. Key 100 holds the completeness
            // mark.
            for (int k = 1; k <= 99; ++k) g.set("algoritma", k, 1000 + k);
            g["algoritma100"] = 500;
            if (more) more(g);
        });
        // The data check deletes files: an empty folder of the test's own.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name has a slash before its case name, which would otherwise make
        // a nested folder.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        const auto dir =
            std::filesystem::temp_directory_path() / ("lirik-online-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        game->services().storage = std::make_shared<Storage>(dir);
    }
    void TearDown() override {
        if (game && game->services().storage) std::filesystem::remove_all(game->services().storage->folder());
    }
    // Gives null once the song has no voice. The pointer leads into the fake's own list, so look
    // the voice up again after running frames instead of keeping it. Ask only for songs passed to
    // `start_online`: the map lookup adds an entry with id 0 for any other.
    FakeAudio::Voice* voice(int song) {
        for (FakeAudio::Voice& v : audio->voices_)
            if (v.sound == stream[song]) return &v;
        return nullptr;
    }
    // The lyric lines of the last drawn frame.
    std::vector<DrawItem> lyric_lines() {
        // Copies the items in draw order, which the tests of several lyrics rely on, and leaves
        // out texts in other fonts.
        std::vector<DrawItem> out;
        for (const DrawItem& it : game->draw_list().items)
            if (it.kind == DrawItem::Kind::Text && it.font == kLyricFont) out.push_back(it);
        return out;
    }
    std::vector<std::string> lyric_texts() {
        std::vector<std::string> out;
        for (const DrawItem& it : lyric_lines()) out.push_back(it.text);
        return out;
    }
};

// --- the order

TEST(OnlineSongOrder, TakesEachSongOnceInItsFourRuns) {
    const auto& order = online_song_order();
    // 300 different whole numbers with a minimum of 1 and a maximum of 300 can only be every song
    // from 1 to 300.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 300u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 300);
    // First and last entry of each run: 100 entries from 100 down to 1, 50 from 200 down to 102,
    // 50 from 101 up to 199, and 100 from 300 down to 201. The middle runs fit even numbers
    // falling and odd numbers rising, since (200 - 102) / 2 + 1 = 50.
    const std::vector<int> edges = {order[0],   order[99],  order[100], order[149], order[150],
                                    order[199], order[200], order[299]};
    EXPECT_EQ(edges, (std::vector<int>{100, 1, 200, 102, 101, 199, 300, 201}));
}

// --- the start

TEST_F(OnlineRoom, StartsTheChosenStreamInFrameOneBeforeTheClocksStep) {
    start_online({{37, "satu"}});
    EXPECT_TRUE(audio->plays.empty()) << "nothing starts before the room's first frame";
    frame();
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].sound, stream[37]);
    EXPECT_EQ(audio->plays[0].priority, 1) << "an online song plays at priority 1";
    EXPECT_FALSE(audio->plays[0].loop);
    EXPECT_EQ(global().get("kecepatanlagu").real(), audio->plays[0].handle);
    EXPECT_DOUBLE_EQ(waktu(), 0.0) << "the clock read the new stream in frame 1's step";
    frames(30);
    EXPECT_EQ(audio->plays.size(), 1u) << "started once";
    // The stream moves on after the step has read it: frame 1 reads 0, and frame 31 reads 30
    // advances of 1/30 s, which is 1 second.
    EXPECT_NEAR(waktu(), 30.0 / 30, 1e-9);
}

TEST_F(OnlineRoom, GoesAtOnceForABuiltInSong) {
    start(song_room(), [](SharedState& g) {
        g["menutupmata"] = true;
        g["versi3"] = false;
        g["ol5"] = true;  // not an online song's room: not looked at
        g["dataada"] = false;
    });
    // Checked before any frame has run, so the object must already be gone when the room has been
    // set up.
    EXPECT_FALSE(game->exists<ObjSongOnline>());
    EXPECT_TRUE(game->exists<ObjPeriksaData>()) << "the data check stands for every song";
    frame();
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[0].sound)], "sound10");
    EXPECT_EQ(global().get("kecepatanlagu").real(), audio->plays[0].handle);
}

TEST_F(OnlineRoom, NothingStartsWhenNoFlagHoldsTheNumberTrue) {
    start_online({}, [](SharedState& g) {
        g["ol9"] = "true";  // a text is not true
        // A marker value: it survives only if nothing writes a voice handle when no song starts.
        g["kecepatanlagu"] = 4242;
    });
    frame();
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_EQ(global().get("kecepatanlagu").real(), 4242);
}

// Two chosen songs: both start, and the clock follows the later in the order.
struct TwoSongs {
    // `followed` is whichever of the two comes later in the order, so its stream is played second.
    int a, b, followed;
};
class OnlineStartPairs : public OnlineRoom, public ::testing::WithParamInterface<TwoSongs> {};

TEST_P(OnlineStartPairs, BothStartTheClockFollowsTheLaterInTheOrder) {
    const TwoSongs& c = GetParam();
    start_online({{c.a, "a"}, {c.b, "b"}});
    frame();
    ASSERT_EQ(audio->plays.size(), 2u);
    EXPECT_EQ(audio->plays[1].sound, stream[c.followed]);
    // Each start overwrites the handle, so the last one stays and the clock reads that voice.
    EXPECT_EQ(global().get("kecepatanlagu").real(), audio->plays[1].handle);
}

// The pairs probe the direction of each run and the joins. 3 follows 7 and 120 follows 140 in
// falling runs, 141 follows 121 in the rising one, 102 closes the second run just before 101 opens
// the third, and 201 is the last entry of all.
INSTANTIATE_TEST_SUITE_P(OnlinePlayer, OnlineStartPairs,
                         ::testing::Values(TwoSongs{3, 7, 3}, TwoSongs{5, 250, 250}, TwoSongs{120, 140, 120},
                                           TwoSongs{121, 141, 141}, TwoSongs{101, 102, 101},
                                           TwoSongs{201, 300, 201}),
                         [](const auto& info) {
                             return std::to_string(info.param.a) + "_and_" + std::to_string(info.param.b);
                         });

// --- the lyric

TEST_F(OnlineRoom, ThreePiecesStandCentredAt310And360And410) {
    start_online({{37, "Satu baris#Dua baris di sini#Tiga"}});
    frames(2);
    const auto lines = lyric_lines();
    ASSERT_EQ(lines.size(), 3u);
    const double mid = game->room_width() / 2;
    const double tops[3] = {310, 360, 410};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(lines[k].y, tops[k]);
        // An item's x is its left edge, so adding half the text's width gives its centre. Half a
        // pixel is allowed for rounding.
        EXPECT_NEAR(lines[k].x + Fonts::shared().width(kLyricFont, lines[k].text) / 2, mid, 0.5);
        EXPECT_EQ(lines[k].colour, kWhite);
    }
    EXPECT_EQ(lyric_texts(), (std::vector<std::string>{"Satu baris", "Dua baris di sini", "Tiga"}));
}

// Where the visible lines of a text lie.
struct LineCase {
    const char* name;
    std::string text;
    // Holds visible lines only: an empty line takes up its 50 pixels but adds no entry.
    std::vector<double> tops;
};
class OnlineLyricLines : public OnlineRoom, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OnlineLyricLines, VisibleLinesLieAtTheirTops) {
    start_online({{12, GetParam().text}});
    frame();
    std::vector<double> tops;
    for (const DrawItem& it : lyric_lines()) {
        tops.push_back(it.y);
        EXPECT_LE(Fonts::shared().width(kLyricFont, it.text), kLyricWrap) << it.text;
    }
    EXPECT_EQ(tops, GetParam().tops);
}

const std::string kLong =
    "Angin malam membawa kabar dari seberang lautan yang jauh dan sunyi sekali tanpa ujung";

// In "Atas##Bawah" the empty middle line takes 360, so Bawah lies at 410. The long text wraps into
// two lines at 310 and 360, which moves Akhir from 360 to 410.
INSTANTIATE_TEST_SUITE_P(
    OnlinePlayer, OnlineLyricLines,
    ::testing::Values(LineCase{"TwoBreaksLeaveAnEmptyLine", "Atas##Bawah", {310, 410}},
                      LineCase{"ALeadingBreakStartsEmpty", "#Mulai", {360}},
                      LineCase{"AWideLineWrapsAndPushesTheRestDown", kLong + "#Akhir", {310, 360, 410}},
                      LineCase{"AnEmptyTextDrawsNothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineRoom, APlaceholderIsDrawnAsTheLyric) {
    for (const char* word : {"link", "tex"}) {
        start_online({{250, word}});
        frame();
        EXPECT_EQ(lyric_texts(), std::vector<std::string>{word});
        ASSERT_EQ(lyric_lines().size(), 1u);
        EXPECT_DOUBLE_EQ(lyric_lines()[0].y, 310);
    }
}

TEST_F(OnlineRoom, SeveralTextsAreDrawnInTheOnlineSongOrder) {
    start_online({{250, "dua ratus lima puluh"}, {5, "lima"}, {150, "seratus lima puluh"}});
    frame();
    EXPECT_EQ(lyric_texts(), (std::vector<std::string>{"lima", "seratus lima puluh", "dua ratus lima puluh"}));
    // Tells the online order from plain ascending order, which would give 101, 102, 104, 199. The
    // first trio comes out the same either way.
    start_online({{102, "seratus dua"}, {104, "seratus empat"}, {101, "seratus satu"}, {199, "seratus sembilan"}});
    frame();
    EXPECT_EQ(lyric_texts(),
              (std::vector<std::string>{"seratus empat", "seratus dua", "seratus satu", "seratus sembilan"}));
}

TEST_F(OnlineRoom, LeavesWhiteFont0AndLeftAlignedAndTouchesNeitherAlphaNorVerticalAlignment) {
    start_online({});
    // Colour, font and horizontal alignment start at values other than those expected, so the
    // checks pass only if the lyric's drawing sets them, even with no song chosen.
    game->draw_set_colour(kBlack);
    game->draw_set_font(3);
    game->draw_set_halign(HAlign::Right);
    game->draw_set_valign(VAlign::Top);
    game->draw_set_alpha(0.4);
    frame();
    EXPECT_TRUE(lyric_lines().empty()) << "no flag true: nothing drawn";
    const DrawState& s = game->draw_state();
    EXPECT_EQ(s.colour, kWhite);
    EXPECT_EQ(s.font, kLyricFont);
    EXPECT_EQ(s.halign, HAlign::Left);
    EXPECT_EQ(s.valign, VAlign::Top);
    EXPECT_DOUBLE_EQ(s.alpha, 0.4);
}

TEST_F(OnlineRoom, TheLyricFadesWithTheBackFade) {
    start_online({{37, "Satu"}});
    frames(5);
    key(Key::Back);  // the fade's first step and draw come in the release's frame
    // `at` throws when no lyric was drawn, so the test fails there instead of reading past the
    // end.
    std::vector<double> alphas = {lyric_lines().at(0).alpha};
    // The limit of 60 frames ends the loop if the room never changes. The frame that enters the
    // next room may hold no lyric, hence the check for empty.
    for (int i = 0; i < 60 && room() == "room3"; ++i) {
        frame();
        if (!lyric_lines().empty()) alphas.push_back(lyric_lines()[0].alpha);
    }
    EXPECT_EQ(room(), "room_load_ads5");
    ASSERT_GE(alphas.size(), 40u);
    EXPECT_NEAR(alphas.front(), 0.98, 1e-9);
    EXPECT_NEAR(alphas.back(), 0, 1e-9);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
    ASSERT_TRUE(voice(37)) << "Back stops no sound";
}

// --- holding, pausing and ending an online song

TEST_F(OnlineRoom, HoldsTheRoomPastTheDataCheckWhileTheStreamPlays) {
    start_online({{37, "Satu"}});
    frames(100);
    EXPECT_EQ(room(), "room3");
    EXPECT_TRUE(game->exists<player::ObjSoundStop>());
    EXPECT_TRUE(global().get("dataada").is_true());
}

TEST_F(OnlineRoom, PauseHoldsTheStreamAndResumeGoesOn) {
    start_online({{37, "Satu"}});
    frames(20);
    key(Key::K);
    ASSERT_TRUE(paused());
    ASSERT_TRUE(voice(37));
    EXPECT_TRUE(voice(37)->paused);
    const double held = waktu();
    frames(200);
    EXPECT_DOUBLE_EQ(waktu(), held);
    EXPECT_EQ(room(), "room3") << "a paused stream counts as playing";
    key(Key::K);
    ASSERT_TRUE(voice(37));
    EXPECT_FALSE(voice(37)->paused);
    frames(30);
    // 30 frames are one second of song; the 0.1 to spare covers the frames around the resume.
    EXPECT_GT(waktu(), held + 0.9);
}

TEST_F(OnlineRoom, TheMenuComesTenFramesAfterTheStreamEnds) {
    start_online({{37, "Satu"}});
    frame();
    // 30 advances reach 1.0 s, still short of 1.01, and the 31st reaches 1.033 s. The length is
    // set after the first frame, once the stream has started.
    audio->length[stream[37]] = 1.01;  // ends in frame 31
    while (!game->exists<player::KembaliKemenu>() && game->frame() < 200) frame();
    EXPECT_EQ(game->frame(), 32) << "ended at the end of frame 31, found by the step of frame 32";
    // One frame short of the delay must still be in the song room, and the next must not, which
    // pins the delay exactly.
    frames(player::KembaliKemenu::kDelay - 1);
    EXPECT_EQ(room(), "room3");
    frame();
    EXPECT_EQ(room(), "room_menu");
}

TEST_F(OnlineRoom, AStreamThatNeverMovesIsLeftToTheDataCheck) {
    start_online({{37, "Satu"}});
    audio->advance = 0;  // its position stays at 0, as a stream's that does not play
    while (room() == "room3" && game->frame() < 40) frame();
    EXPECT_EQ(game->frame(), 15) << "the data check's frame 15, not the end watch's frame 11";
    EXPECT_EQ(room(), "room_menu");
}

TEST_F(OnlineRoom, AStreamThatEndsBeforeTheCheckEndsTheRoomAsASongDoes) {
    start_online({{37, "Satu"}});
    frame();
    // 6 advances reach 0.2 s and the 7th passes 0.21. The delay then runs beyond the check at
    // frame 15, so this also shows that the check does not cut short a song that has already
    // played.
    audio->length[stream[37]] = 0.21;  // ends in frame 7
    while (room() == "room3" && game->frame() < 40) frame();
    EXPECT_EQ(game->frame(), 8 + player::KembaliKemenu::kDelay);
}

TEST_F(OnlineRoom, TheScrollerStepsInTheStepAfterTheFrameWhosePositionPassedEachMark) {
    // The third mark lies within a frame of the second: both in one step.
    const std::vector<double> marks = {0.5, 1.0, 1.02};
    start_online({{37, "Satu#Dua#Tiga"}}, [&](SharedState& g) {
        // Table keys count from 1 and the vector from 0. Keys 4 to 99 keep their far marks, so
        // exactly three steps are possible.
        for (size_t k = 0; k < marks.size(); ++k) g.set("algoritma", static_cast<int>(k + 1), marks[k]);
    });
    std::vector<double> track, view;  // per frame, from frame 1
    for (int i = 0; i < 40; ++i) {
        frame();
        track.push_back(global().get("track").real());
        view.push_back(game->view().y);
    }
    // `view[f]` belongs to frame f + 1, `track[f - 1]` to frame f and `track[f - 2]` to the frame
    // before. The difference in passed marks is what frame f newly crossed. A position of 1.0 does
    // not pass the mark at 1.0, and the next, 1.033, passes both 1.0 and 1.02, giving one step of
    // 100.
    for (size_t f = 1; f < track.size(); ++f) {
        int passed_before = 0, passed_now = 0;
        for (double m : marks) {
            // Frame 1 has no earlier position, so the guard keeps the index from going below zero.
            // The 1e-9 stops a rounding error from counting a position equal to a mark as past it.
            passed_before += f >= 2 && track[f - 2] > m + 1e-9;
            passed_now += track[f - 1] > m + 1e-9;
        }
        EXPECT_EQ(view[f] - view[f - 1], 50 * (passed_now - passed_before)) << "frame " << f + 1;
    }
    EXPECT_EQ(view.back(), 3 * 50);
}

} // namespace
