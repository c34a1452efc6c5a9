// Player roads through the app's own rooms that need the game in hand,
// frame by frame (the scripted ones are under tests/roads/ and run in
// road_scripts_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "sim/app_run.h"
#include "sim/driver.h"
#include "content/songs.h"
#include "player/lyric_object.h"
#include "player/obj_background_kembali.h"
#include "player/obj_draw_pause.h"
#include "player/player.h"
#include "shell_support.h"

using namespace lirik;

namespace {

const content::Song& song_of_row(int row) { return content::songs().at(static_cast<size_t>(row - 1)); }

// --- in hand

// The app on the headless services, with the log lirik-sim would print.
struct App {
    shell_test::Scratch scratch;  // first, so it goes after the game
    Game game;
    sim::Driver input{game};
    std::vector<std::string> log;

    App() : game(sim::app_services(scratch.opt)) {
        game.set_fixed_seed(11);
        game.on_log = [this](std::string_view line) { log.emplace_back(line); };
        app::add_rooms(game);
        game.start();
    }
    void frame() { input.frame(); }
    void frames(int n) { input.frames(n); }
    void tap(double x, double y) { input.tap(x, y); }
    void key(Key k) {
        input.key(k);
        input.frames(2);
    }
    // A drag of the menu that moves its view 400 units down.
    void drag_up() {
        input.press(400, 450);
        frame();
        input.move(400, 50);
        frame();
        input.release();
        frame();
    }
    // From the start of the app, a tap on a menu row's card: the waiting
    // screen, then the song room. `waiting` runs once the waiting screen is up.
    void into_song(int row, const std::function<void()>& waiting = {}) {
        frames(80);
        const double card = song_of_row(row).label_y + 14;
        for (int drags = 0; card - game.view().y > 420; ++drags) {
            ASSERT_LT(drags, 100) << "the menu stopped scrolling at frame " << game.frame();
            drag_up();
        }
        tap(400, card - game.view().y);
        ASSERT_EQ(game.room_name(), "room_load_ads");
        ASSERT_TRUE(game.global().get(song_of_row(row).flag).is_true());
        if (waiting) waiting();
        // The user closes the interstitial that the waiting screen showed.
        ASSERT_TRUE(shell_test::close_ad_when_shown(game, input));
        until_room("room3");
    }
    void until_room(const std::string& name, int max = 12000) {
        for (int i = 0; i < max && game.room_name() != name; ++i) frame();
        ASSERT_EQ(game.room_name(), name) << "at frame " << game.frame();
    }
    // The frame of the last log line "<frame> <what>", or -1.
    long frame_of(const std::string& what) const {
        long at = -1;
        for (const auto& l : log) {
            auto sp = l.find(' ');
            if (l.substr(sp + 1) == what) at = std::stol(l.substr(0, sp));
        }
        return at;
    }
    long count(const std::string& what) const {
        long n = 0;
        for (const auto& l : log) n += l.substr(l.find(' ') + 1) == what;
        return n;
    }
    double position_of(std::string_view sound) {
        for (const auto& v : game.audio().voices())
            if (v.name == sound) return v.position;
        return -1;
    }
    double steps() { return game.view().y / 50; }  // line steps of 50 units
};

TEST(PlayerRoadInHand, RowOneScrollsInTimeAndEndsEightSecondsAfterItsLastMark) {
    App a;
    a.into_song(1);
    a.frame();
    const long start = a.frame_of("sound start sound10");
    ASSERT_EQ(start, a.game.frame());
    const content::Song& song = song_of_row(1);
    // Frame by frame: the view's top goes down 50 in the step after the
    // frame whose audio position first exceeded each mark.
    std::vector<long> passed_in, moved_in;  // per mark
    size_t passed = 0;
    double steps_before = a.steps();
    ASSERT_EQ(steps_before, 0);
    while (a.game.room_name() == "room3" && a.game.frame() < start + 30 * 300) {
        const double before = a.position_of("sound10");  // what this frame's clock will read
        a.frame();
        while (passed < song.marks.size() && before > song.marks[passed]) {
            passed_in.push_back(a.game.frame());
            ++passed;
        }
        const double now = a.steps();
        ASSERT_LE(now - steps_before, 1) << "one line step at a time";
        if (now > steps_before) moved_in.push_back(a.game.frame());
        steps_before = now;
    }
    ASSERT_EQ(passed_in.size(), 35u);
    ASSERT_EQ(moved_in.size(), 35u);
    for (size_t k = 0; k < 35; ++k) EXPECT_EQ(moved_in[k], passed_in[k] + 1) << "mark " << k + 1;
    // The sound lasts to 8 s after the last mark, then the menu in 10 frames.
    const long stop = a.frame_of("sound stop sound10");
    ASSERT_GT(stop, 0);
    EXPECT_NEAR(static_cast<double>(stop - start) / 30, song.marks.back() + 8, 0.05);
    EXPECT_EQ(a.game.room_name(), "room_menu");
    EXPECT_EQ(a.frame_of("room room_menu"), stop + 1 + 10) << "found in the next step, the menu 10 frames on";
    EXPECT_EQ(a.count("ad show_interstitial"), 1) << "only the waiting screen into the song";
    EXPECT_EQ(a.game.draw_state().alpha, 1);
}

TEST(PlayerRoadInHand, TheMenuReopensWhereItWasLeft) {
    App a;
    a.into_song(5);  // row 5 sits below the first screen: the menu is dragged first
    const Value remembered = a.game.global().get("scrol100");
    ASSERT_GT(remembered.real(), 0);
    a.until_room("room_menu");
    a.frame();
    EXPECT_EQ(a.game.view().y, remembered.real());
}

struct ExactHit {
    int row;
    long lag;  // frames from the frame whose clock reads the mark exactly to the step
};

class MarkHitExactly : public ::testing::TestWithParam<ExactHit> {};

TEST_P(MarkHitExactly, AtOrAboveForRows21To25AboveForTheRest) {
    const content::Song& song = song_of_row(GetParam().row);
    App a;
    // The song starts where 100 frames of play land exactly on its first mark.
    const double start_at = song.marks[0] - 100.0 / 30;
    a.into_song(song.row, [&] { a.game.audio().set_asset_position(a.game.audio().find_asset(song.sound), start_at); });
    long exact = -1;
    for (int i = 0; i < 200 && a.steps() == 0; ++i) {
        a.frame();
        if (exact < 0 && real_eq(a.game.global().get("waktu").real(), song.marks[0])) exact = a.game.frame();
    }
    ASSERT_GT(exact, 0);
    EXPECT_EQ(a.game.frame() - exact, GetParam().lag) << "row " << song.row;
    EXPECT_EQ(a.steps(), 1);
}

INSTANTIATE_TEST_SUITE_P(PlayerRows, MarkHitExactly,
                         ::testing::Values(ExactHit{1, 2}, ExactHit{20, 2}, ExactHit{21, 1}, ExactHit{25, 1}));

TEST(PlayerRoadInHand, BackFadesOnceHoweverOftenPressedThenTheMenu) {
    App a;
    a.into_song(1);
    a.frames(30);
    a.key(Key::Back);
    const long first_step = a.game.frame();
    ASSERT_EQ(a.game.count(kind_of<player::ObjBackgroundKembali>()), 1);
    for (int i = 0; i < 4; ++i) {
        a.frames(5);
        a.key(Key::Back);
    }
    a.until_room("room_load_ads5", 100);
    EXPECT_EQ(a.game.frame(), first_step + 50) << "the fade's 51st step";
    EXPECT_EQ(a.count("room room_load_ads5"), 1);
    EXPECT_NEAR(a.game.audio().master_volume(), 0, 1e-9);
    EXPECT_GT(a.position_of("sound10"), 0) << "the song goes on, silent";
    a.until_room("room_menu", 200);
    EXPECT_EQ(a.game.frame(), first_step + 50 + 100);
    EXPECT_EQ(a.game.draw_state().alpha, 1);
    EXPECT_EQ(a.game.audio().master_volume(), 1);
    EXPECT_TRUE(a.game.audio().voices().empty());
}

// Back released 50 frames before the natural end's return timer fires:
// both ask for a room in that frame, and the timer's request, made first, wins.
TEST(PlayerRoadInHand, BackAndTheNaturalEndInOneFrameTheFirstRequestWins) {
    long fires = -1;
    {
        App a;
        a.into_song(1);
        a.until_room("room_menu");
        fires = a.frame_of("room room_menu");
    }
    App a;
    a.into_song(1);
    ASSERT_GT(fires, 52);
    while (a.game.frame() < fires - 52) a.frame();
    a.key(Key::Back);
    ASSERT_EQ(a.game.frame(), fires - 50) << "the frame of the release";
    ASSERT_EQ(a.game.count(kind_of<player::ObjBackgroundKembali>()), 1);
    a.until_room("room_menu", 60);
    EXPECT_EQ(a.game.frame(), fires);
    EXPECT_EQ(a.count("room room_load_ads5"), 0);
    EXPECT_EQ(a.count("ad show_interstitial"), 1) << "only the waiting screen into the song";
}

TEST(PlayerRoadInHand, PauseHoldsTheSongTheClockAndTheViewAndNeverEndsIt) {
    App a;
    a.into_song(3);  // 189.77 + 8 s
    const content::Song& song = song_of_row(3);
    // Near the end of the sound, pause by the button under the icon.
    const long cap = a.game.frame() + static_cast<long>(30 * (song.marks.back() + 10));
    while (a.position_of(song.sound) < song.marks.back() + 7.5) {
        ASSERT_LT(a.game.frame(), cap) << "the sound stopped at " << a.position_of(song.sound);
        a.frame();
    }
    const double y = a.game.view().y;
    a.tap(player::ObjDrawPause::kViewX + 30, player::ObjDrawPause::kViewY + 30);
    ASSERT_TRUE(a.game.global().get("jalan").is_true());
    const double t = a.game.global().get("waktu").real(), pos = a.position_of(song.sound);
    a.frames(900);
    EXPECT_EQ(a.game.room_name(), "room3");
    EXPECT_EQ(a.position_of(song.sound), pos);
    EXPECT_EQ(a.game.global().get("waktu").real(), t);
    EXPECT_EQ(a.game.view().y, y);
    a.key(Key::K);  // resumed by the key
    EXPECT_FALSE(a.game.global().get("jalan").is_true());
    a.until_room("room_menu", 30 + 15);
}

TEST(PlayerRoadInHand, TwoSongFlagsPlayBothTheClockFollowsTheLaterTheScrollerOncePerMarkNumber) {
    const content::Song& first = song_of_row(1);   // tested fifth
    const content::Song& later = song_of_row(2);   // tested sixth
    App a;
    a.into_song(first.row, [&] {
        // A second choice with no defaults given between.
        a.game.global().set(later.flag, true);
        a.game.audio().set_asset_position(a.game.audio().find_asset(later.sound), 20);
    });
    a.frame();
    EXPECT_GT(a.frame_of("sound start " + std::string(first.sound)), 0);
    EXPECT_GT(a.frame_of("sound start " + std::string(later.sound)), 0);
    auto passed = [](const content::Song& s, double t) {
        return static_cast<double>(std::count_if(s.marks.begin(), s.marks.end(), [&](double m) { return t > m; }));
    };
    double clock = a.game.global().get("waktu").real();
    for (int i = 0; i < 30 * 120; ++i) {
        a.frame();
        ASSERT_EQ(a.steps(), std::max(passed(first, clock), passed(later, clock))) << "frame " << a.game.frame();
        clock = a.game.global().get("waktu").real();
        ASSERT_NEAR(clock, a.position_of(later.sound) - 1.0 / 30, 1e-9) << "the clock follows the later song";
    }
    EXPECT_GT(a.position_of(first.sound), 0) << "both play";
}

TEST(PlayerRoadInHand, SongRoomPlacesThePlayersObjects) {
    App a;
    a.into_song(1);
    for (const char* kind : {"obj_panggil", "musik_1", "object99", "obj_sound_stop", "obj_kembali", "pasu_ya",
                             "obj_pause", "obj_draw_pause", "obj_song_backdrop"})
        EXPECT_TRUE(a.game.exists(*Kinds::find(kind))) << kind;
    EXPECT_GE(a.game.room_height(), 48 * 50 + 500);
    EXPECT_GE(a.game.room_height(), 100 * 50 + 500);
}

} // namespace
