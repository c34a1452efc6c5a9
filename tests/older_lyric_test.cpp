// The older lyric objects, started through the song start in a song room
// with the player's objects: their sound, the song clock that follows it,
// the older lyric layout, pause, the Back fade and the natural end.
#include <string>
#include <vector>

#include "content/older.h"
#include "older_songs/older_lyric_object.h"
#include "platform/fonts.h"
#include "player/kembali_kemenu.h"
#include "player/lyric_object.h"
#include "player/obj_background_kembali.h"
#include "player/player.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::older_songs;

namespace {

// Runs the older lyric objects in a simulated song room and reads the results from the fake audio,
// the shared globals and the draw list. The parameterised suite repeats its tests for each of the
// five lyrics, starting one by its flag and stepping a frame so that its sound and object exist.
// The later tests follow butirandebu through pause, the Back fade and the end of its sound, or set
// several flags at once. Time advances only by frames, 30 to the second, which is why durations
// are given as frame counts.
const content::OlderLyric& older(size_t i) { return content::older_lyrics().at(i); }

// Finds a lyric by object name, for tests that don't run by index, and throws when there is none.
const content::OlderLyric& older_of(std::string_view object) {
    for (const content::OlderLyric& l : content::older_lyrics())
        if (l.object == object) return l;
    throw std::out_of_range(std::string(object));
}

// The text lines of a lyric, empty ones included, without the final break's.
std::vector<std::string> text_lines(std::string_view text) {
    // Unlike a plain split, nothing is added after the last break, so a text ending in CR LF gives
    // exactly as many lines as it has breaks. Blank lines stay as empty strings, which keeps an
    // index equal to the line's place on screen.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string_view::npos; start = at + 2)
        out.emplace_back(text.substr(start, at - start));
    return out;
}

// SongRoom already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class OlderLyricStart : public SongRoom, public ::testing::WithParamInterface<size_t> {};

TEST_P(OlderLyricStart, TheSongStartCreatesItAndItsSoundDrivesTheSongClock) {
    const content::OlderLyric& l = older(GetParam());
    start_song(l.flag);
    frame();
    ASSERT_EQ(audio->plays.size(), 1u);
    const auto& p = audio->plays[0];
    EXPECT_EQ(audio->names[static_cast<size_t>(p.sound)], l.sound);
    EXPECT_EQ(p.priority, l.priority);
    EXPECT_FALSE(p.loop);
    // The global holds the handle of the running play, not the sound's number, and that is how the
    // clock finds the sound to follow.
    EXPECT_EQ(global().get("kecepatanlagu").real(), p.handle);
    const Kind* kind = Kinds::find(l.object);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(game->count(*kind), 1);
    ASSERT_TRUE(game->find(*kind));
    EXPECT_EQ(game->find(*kind)->x, 0);
    EXPECT_EQ(game->find(*kind)->y, 0);
    // The end watch counts its sound among the built-in ones.
    EXPECT_FALSE(game->exists<player::KembaliKemenu>());
    frames(60);
    // 60 frames at 30 per second make 2 seconds.
    EXPECT_NEAR(waktu(), 60.0 / 30, 1e-9) << "the song clock follows the sound";
    EXPECT_EQ(audio->plays.size(), 1u);
}

// Line k of the text (empty ones included) stands at y = 120 + 80 k,
// centred on half the room's width, white, in the current alpha.
TEST_P(OlderLyricStart, DrawsTheWholeTextInTheOlderLayout) {
    const content::OlderLyric& l = older(GetParam());
    start_song(l.flag);
    frame();
    // Set after the first frame, so the next frame's text must pick it up. With a value other than
    // 1, an object that forced its own alpha would be noticed.
    game->draw_set_alpha(0.25);
    frame();
    std::vector<DrawItem> drawn;
    for (const DrawItem& it : game->draw_list().items)
        if (it.kind == DrawItem::Kind::Text && it.font == player::kLyricFont && !it.text.empty()) drawn.push_back(it);
    const auto lines = text_lines(l.text);
    // Two counters are needed because blank lines take up height but are not among the collected
    // items: k counts text lines and d drawn ones. After a first stanza of four lines and a blank,
    // the item with d = 4 has k = 5 and stands at 120 + 400 = 520.
    size_t d = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty()) continue;
        ASSERT_LT(d, drawn.size());
        EXPECT_EQ(drawn[d].text, lines[k]);
        EXPECT_DOUBLE_EQ(drawn[d].y, 120 + 80 * static_cast<double>(k)) << lines[k];
        double w = Fonts::shared().width(player::kLyricFont, drawn[d].text);
        // The item's x is its left edge, so half the measured width is added to get the centre.
        // Half a unit of tolerance leaves room for rounding.
        EXPECT_NEAR(drawn[d].x + w / 2, game->room_width() / 2, 0.5);
        EXPECT_EQ(drawn[d].colour, kWhite);
        EXPECT_DOUBLE_EQ(drawn[d].alpha, 0.25);
        ++d;
    }
    EXPECT_EQ(d, drawn.size()) << "the final break draws nothing more";
    // White, centred and font0 stay set; the vertical alignment is left alone.
    EXPECT_EQ(game->draw_state().colour, kWhite);
    EXPECT_EQ(game->draw_state().halign, HAlign::Centre);
    EXPECT_EQ(game->draw_state().font, player::kLyricFont);
    EXPECT_EQ(game->draw_state().valign, VAlign::Top);
}

INSTANTIATE_TEST_SUITE_P(Older, OlderLyricStart, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(older(info.param).object); });

// The song room as the older set sees it (named apart from the player's own tests).
class OlderSongRoom : public SongRoom {};

TEST_F(OlderSongRoom, WithTheOlderFlagsFalseNoOlderObjectStandsAndNothingPlays) {
    start(player::song_room_placements());
    frames(3);
    EXPECT_TRUE(audio->plays.empty());
    for (const Kind* k : older_lyric_kinds()) EXPECT_FALSE(game->exists(*k)) << k->name;
    EXPECT_EQ(global().get("kecepatanlagu").real(), 0) << "untouched";
}

TEST_F(OlderSongRoom, ABuiltInSongStartsAloneWhileTheOlderFlagsAreFalse) {
    start(player::song_room_placements(), [](SharedState& g) {
        g["adaband"] = true;
        for (const content::OlderLyric& l : content::older_lyrics()) g[l.flag] = false;
    });
    frame();
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[0].sound)], "sound11");
}

// --- a whole song: the older text never scrolls, pause holds it, the Back
// fade reaches it, and its end leads to the menu.

class OlderSong : public SongRoom {
protected:
    // The extra frame lets the sound start, so each test below begins with it playing.
    void SetUp() override {
        start_song("butirandebu");
        frame();
    }
    // Dereferences the lookup without a check, so call it only while sound33 has a voice.
    FakeAudio::Voice& voice() { return *audio->voice_of("sound33"); }
};

TEST_F(OlderSong, TheViewStaysWhileTheClockRunsAndPauseHoldsBoth) {
    const ViewRect at_start = game->view();
    frames(300);
    EXPECT_NEAR(waktu(), 10, 1e-6);
    EXPECT_DOUBLE_EQ(game->view().y, at_start.y) << "no time marks belong to an older song";
    key(Key::K);
    ASSERT_TRUE(paused());
    frame();
    // Read one frame after the pause key, then compared after 90 more, which would be 3 seconds of
    // running clock.
    const double held = waktu();
    frames(90);
    EXPECT_DOUBLE_EQ(waktu(), held);
    EXPECT_TRUE(voice().paused);
    EXPECT_FALSE(game->exists<player::KembaliKemenu>()) << "a paused sound still plays";
    key(Key::K);
    frames(30);
    EXPECT_GT(waktu(), held);
    EXPECT_DOUBLE_EQ(game->view().y, at_start.y);
}

TEST_F(OlderSong, TheBackFadeTakesTheTextAndTheSoundDown) {
    key(Key::Back);
    frames(10);
    ASSERT_TRUE(game->exists<player::ObjBackgroundKembali>());
    // Stays at -1 if the first line is not drawn at all, and then the check for a value above 0
    // fails.
    double text_alpha = -1;
    for (const DrawItem& it : game->draw_list().items)
        if (it.kind == DrawItem::Kind::Text && it.text == text_lines(older_of("butiran_debu").text)[0]) text_alpha = it.alpha;
    EXPECT_LT(text_alpha, 1);
    EXPECT_GT(text_alpha, 0);
    EXPECT_LT(audio->volume, 1);
    EXPECT_FALSE(voice().paused) << "the fade does not stop the sound";
    // The limit of 60 frames makes a fade that never leaves the room fail the next check instead
    // of looping forever.
    for (int i = 0; i < 60 && room() == "room3"; ++i) frame();
    EXPECT_EQ(room(), "room_load_ads5");
    EXPECT_NE(audio->voice_of("sound33"), nullptr) << "it plays on, silent, until the menu stops it";
}

TEST_F(OlderSong, ItsNaturalEndLeadsToTheMenuTenFramesLater) {
    // Shortens the sound to end half a second from now, about 15 frames, so the whole song need
    // not be played through.
    audio->length[audio->find_asset("sound33")] = voice().pos + 0.5;
    while (!game->exists<player::KembaliKemenu>() && game->frame() < 100) frame();
    ASSERT_TRUE(game->exists<player::KembaliKemenu>());
    // Stops one frame short of the delay, still in the song room, so the next frame pins the
    // change to the exact frame.
    frames(player::KembaliKemenu::kDelay - 1);
    EXPECT_EQ(room(), "room3");
    frame();
    EXPECT_EQ(room(), "room_menu");
}

TEST_F(OlderSongRoom, TwoOlderFlagsStartBothInTestOrderAndTheEndWaitsForBoth) {
    // The flags are set in the reverse of the expected start order, which shows that the order of
    // the list decides and not the order of setting.
    start(player::song_room_placements(), [](SharedState& g) {
        g["samson"] = true;
        g["butirandebu"] = true;
    });
    frame();
    ASSERT_EQ(audio->plays.size(), 2u);
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[0].sound)], "sound33");
    EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[1].sound)], "sound34");
    EXPECT_EQ(audio->plays[1].priority, 0) << "samson_diujung_jalan plays at priority 0";
    EXPECT_EQ(global().get("kecepatanlagu").real(), audio->plays[1].handle) << "the later one drives the clock";
    // Lengths of 1 and 3 seconds put frame 45, at 1.5 seconds, between the two ends: sound34 is
    // over and sound33 still runs.
    audio->length[audio->find_asset("sound34")] = 1;
    audio->length[audio->find_asset("sound33")] = 3;
    frames(45);
    EXPECT_FALSE(game->exists<player::KembaliKemenu>()) << "sound33 still plays";
    while (!game->exists<player::KembaliKemenu>() && game->frame() < 200) frame();
    // 3 seconds are 90 frames, and the range up to 92 allows for the step that notices the end.
    EXPECT_GE(game->frame(), 90) << "found in the step after sound33's 3 s";
    EXPECT_LE(game->frame(), 92);
}

} // namespace
