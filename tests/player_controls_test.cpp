// Pause, Back with its fade, and the natural end.
#include "platform/sprite.h"
#include "player/kembali_kemenu.h"
#include "player/obj_background_kembali.h"
#include "player/obj_draw_pause.h"
#include "player/obj_pause.h"
#include "player/obj_sound_stop.h"
#include "player/pasu_ya.h"
#include "player/song_room_art.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::player;

namespace {

class Controls : public SongRoom {
protected:
    void SetUp() override { start_song("menutupmata"); frame(); }
    FakeAudio::Voice& song() { return *audio->voice_of("sound10"); }
    // A tap on the pause icon, wherever the view stands.
    void tap_pause() { tap(ObjDrawPause::kViewX + 30, ObjDrawPause::kViewY + 30); }
    double gerak() { return global().get("gerak").real(); }
};

// --- natural end

TEST_F(Controls, TheMenuComesTenFramesAfterTheSongsSoundEnds) {
    audio->length[audio->find_asset("sound10")] = song().pos + 0.15;  // ends in frame 6
    long end_frame = 0;
    while (!game->exists<KembaliKemenu>() && game->frame() < 100) frame();
    end_frame = game->frame();
    EXPECT_FALSE(game->exists<ObjSoundStop>());
    EXPECT_EQ(end_frame, 7) << "ended at the end of frame 6, found by the step of frame 7";
    frames(KembaliKemenu::kDelay - 1);
    EXPECT_EQ(room(), "room3");
    frame();
    EXPECT_EQ(room(), "room_menu");
}

TEST_F(Controls, APauseNeverEndsTheSong) {
    audio->length[audio->find_asset("sound10")] = 2;
    key(Key::K);
    ASSERT_TRUE(paused());
    frames(300);
    EXPECT_TRUE(game->exists<ObjSoundStop>());
    EXPECT_FALSE(game->exists<KembaliKemenu>());
    key(Key::K);
    frames(80);  // the rest of the 2 s, then the return timer
    EXPECT_EQ(room(), "room_menu");
}

// --- pause

TEST_F(Controls, PauseHoldsTheAudioTheClockAndTheView) {
    song().pos = 30;  // past three marks
    frames(3);
    const double y = game->view().y, t = waktu();
    ASSERT_EQ(y, 150);
    key(Key::K);  // released in the second frame: the audio pauses in that frame's step
    EXPECT_TRUE(paused());
    EXPECT_TRUE(song().paused);
    frames(30 * 20);
    EXPECT_NEAR(waktu(), t + 2.0 / 30, 1e-9) << "the frames of the key's press and release still play";
    EXPECT_EQ(game->view().y, y);
    tap_pause();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(song().paused);
    frames(30);
    EXPECT_GT(waktu(), t + 0.9);
}

TEST_F(Controls, PauseButtonStaysUnderTheIconWhileTheLyricScrolls) {
    song().pos = 100;  // the view is well down the lyric
    frames(3);
    ASSERT_GT(game->view().y, 500);
    auto* button = game->find<PasuYa>();
    auto* icon = game->find<ObjDrawPause>();
    EXPECT_EQ(button->x, game->view().x + ObjDrawPause::kViewX);
    EXPECT_EQ(button->y, game->view().y + ObjDrawPause::kViewY);
    EXPECT_EQ(icon->x, button->x);
    EXPECT_EQ(icon->y, button->y);
    EXPECT_EQ(button->image_index, 0);
    tap_pause();
    EXPECT_TRUE(paused());
    EXPECT_EQ(button->image_index, 1);
    // The icon shows the paused frame.
    bool drawn = false;
    for (const DrawItem& it : game->draw_list().items)
        if (it.kind == DrawItem::Kind::Sprite && it.sprite_id == sprite5()) {
            drawn = true;
            EXPECT_EQ(it.frame, 1);
            EXPECT_EQ(it.x, icon->x);
        }
    EXPECT_TRUE(drawn);
    tap(100, 100);  // elsewhere: nothing
    EXPECT_TRUE(paused());
}

TEST_F(Controls, SecondCounterCountsThirtyFrameStretchesOfPlay) {
    // obj_pause was created with the room; frame 1 has run.
    frames(59);
    EXPECT_EQ(gerak(), 2);
    frames(10);  // 69 frames in
    key(Key::K);  // paused at frame 72, before the period ends at 90
    frames(30);
    EXPECT_EQ(gerak(), 2) << "a period ended while paused counts nothing and stops the counting";
    tap_pause();  // resumed by the button at frame 104: nothing re-arms
    frames(100);
    EXPECT_EQ(gerak(), 2);
    key(Key::K);  // pause
    key(Key::K);  // resumed by the key at frame 208: counting 30 frames later
    frames(29);
    EXPECT_EQ(gerak(), 2);
    frame();
    EXPECT_EQ(gerak(), 3);
}

TEST_F(Controls, AButtonPauseWithinAPeriodKeepsTheRhythmAKeyResumeRestartsIt) {
    frames(9);  // frame 10
    tap_pause();
    tap_pause();  // frame 14, resumed within the period
    frames(15);   // frame 29
    EXPECT_EQ(gerak(), 0);
    frame();  // frame 30
    EXPECT_EQ(gerak(), 1) << "the period still ends where it would have";
    frames(5);
    key(Key::K);
    key(Key::K);  // resumed by the key at frame 39
    frames(20);   // frame 59: the old rhythm would count at frame 60
    frame();
    EXPECT_EQ(gerak(), 1);
    frames(8);   // frame 68
    EXPECT_EQ(gerak(), 1);
    frame();     // frame 69 = 39 + 30
    EXPECT_EQ(gerak(), 2);
}

// --- Back

TEST_F(Controls, BackFadesFiftyOneStepsThenLeavesForTheWaitingScreen) {
    key(Key::Back);  // released in frame 3: the fade's first step runs in that frame
    ASSERT_EQ(game->count(kind_of<ObjBackgroundKembali>()), 1);
    const long first = game->frame();
    EXPECT_DOUBLE_EQ(audio->volume, 1);
    EXPECT_NEAR(game->draw_state().alpha, 0.98, 1e-9);
    for (int k = 2; k <= 50; ++k) {
        if (k == 10 || k == 30) {
            key(Key::Back);  // pressed again and again: still one fade
            k += 1;
        } else {
            frame();
        }
        ASSERT_EQ(room(), "room3") << "step " << k;
        EXPECT_NEAR(audio->volume, 1 - 0.02 * (k - 1), 1e-9) << "step " << k;
        EXPECT_NEAR(game->draw_state().alpha, 1 - 0.02 * k, 1e-9) << "step " << k;
        EXPECT_EQ(game->count(kind_of<ObjBackgroundKembali>()), 1);
    }
    frame();
    EXPECT_EQ(game->frame(), first + 50);
    EXPECT_EQ(room(), "room_load_ads5") << "the 51st step";
    EXPECT_NEAR(audio->volume, 0, 1e-9);
    EXPECT_EQ(std::count(rooms_entered.begin(), rooms_entered.end(), "room_load_ads5"), 1);
    EXPECT_FALSE(song().paused) << "the song plays on, silent";
}

TEST_F(Controls, TheFadeAlsoDrawsTheWholeRoomInItsAlpha) {
    key(Key::Back);
    frames(9);  // ten steps: alpha 0.8
    for (const DrawItem& it : game->draw_list().items) EXPECT_NEAR(it.alpha, 0.8, 1e-9);
}

TEST_F(Controls, BackWhilePausedFadesAndLeavesTheAudioPaused) {
    key(Key::K);
    const double t = waktu();
    key(Key::Back);
    frames(50);
    ASSERT_EQ(room(), "room_load_ads5");
    EXPECT_TRUE(song().paused);
    EXPECT_DOUBLE_EQ(song().pos, t);
    EXPECT_NEAR(audio->volume, 0, 1e-9);
}

} // namespace
