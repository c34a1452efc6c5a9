/*
 * Runs the two waiting objects frame by frame and checks what each frame drew and what the game
 * logged. A RoomDriver starts a game on test_room with one instance placed in it; the rooms these
 * objects leave for exist there too, but empty. After a frame, shown() turns the draw list into a
 * number of dots, and the tests compare that, the room's name and the log with the frame just run.
 */
#include "shell/load_ads.h"
#include "shell/load_ads124.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::shell;
using shell_test::RoomDriver;

namespace {

// The three loading texts, one, two and three dots, each ending in one blank.
const std::string kLoading[3] = {"Loading Interestial . ", "Loading Interestial . . ", "Loading Interestial . . . "};

// Which of the three loading texts the frame drew: 1, 2 or 3 dots, 0 for none.
int shown(const shell_test::Driver& d) {
    // Texts are compared whole, so the one-dot text is not found inside the two-dot one. A second
    // match in the same frame fails the expectation.
    int which = 0;
    for (int i = 0; i < 3; ++i)
        if (!d.texts(kLoading[i]).empty()) {
            EXPECT_EQ(which, 0) << "two texts in one frame";
            which = i + 1;
        }
    return which;
}

TEST(ShellLoadAds, CyclesTheDotsFromTheFirstFrameCallsForTheAdAtThirtyAndLeavesAtThreeHundred) {
    RoomDriver d(850, 500, {{&kind_of<LoadAds>(), 0, 0, {}}});
    std::vector<int> seq;
    for (int f = 1; f <= 300; ++f) {
        d.frames(1);
        seq.push_back(shown(d));
        if (f < 300) {
            ASSERT_EQ(d.game.room_name(), "test_room") << f;
        }
    }
    EXPECT_EQ(d.game.room_name(), "room3");
    EXPECT_EQ(seq.front(), 1);
    // One text in every frame, in the order 1, 2, 3, 1, ...; each for the 15 frames of its alarm.
    std::vector<std::pair<int, int>> runs;
    // Folds the counts into runs of {dots, frames}: fifteen 1s and then fifteen 2s become {1, 15},
    // {2, 15}.
    for (int s : seq) {
        ASSERT_NE(s, 0);
        if (runs.empty() || runs.back().first != s) runs.push_back({s, 0});
        ++runs.back().second;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, static_cast<int>(i % 3) + 1);
        // The last run has no length check, as leaving the room may cut it short.
        if (i + 1 < runs.size()) {
            EXPECT_EQ(runs[i].second, 15) << "run " << i;
        }
    }
    EXPECT_EQ(d.count("30 ad show_interstitial"), 1);
    EXPECT_EQ(d.count("300 room room3"), 1);
    // The exact line above pins the frame; this count takes any frame, so a second call would
    // show.
    int ads = 0;
    for (const auto& l : d.log) ads += l.find("show_interstitial") != std::string::npos;
    EXPECT_EQ(ads, 1);
}

TEST(ShellLoadAds, DrawsWhiteInFont5CentredBelowTheRoomsMiddleAndLeavesTheAlignmentLeft) {
    RoomDriver d(850, 500, {{&kind_of<LoadAds>(), 0, 0, {}}});
    d.frames(1);
    auto items = d.texts(kLoading[0]);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].colour, kWhite);
    EXPECT_EQ(items[0].font, 5);
    EXPECT_EQ(items[0].y, 500 / 2 + 150);
    // Centred text starts left of the room's middle, 850 / 2 = 425.
    EXPECT_LT(items[0].x, 425);
    EXPECT_EQ(d.game.draw_state().halign, HAlign::Left);
    EXPECT_EQ(d.game.draw_state().font, 5);
    EXPECT_EQ(d.game.draw_state().colour, kWhite);
}

TEST(ShellLoadAds124, DrawsAtFullAlphaInFrontAndReturnsToTheMenuAtOneHundred) {
    RoomDriver d(850, 500, {{&kind_of<LoadAds124>(), 0, 0, {}}});
    EXPECT_EQ(d.game.find(kind_of<LoadAds124>())->depth, -1000);
    for (int f = 1; f <= 100; ++f) {
        d.game.draw_set_alpha(0.02);  // what the Back fade leaves
        d.frames(1);
        auto items = d.texts(kLoading[2]);
        ASSERT_EQ(items.size(), 1u) << f;
        EXPECT_EQ(items[0].alpha, 1);
        EXPECT_EQ(shown(d), 3);
        if (f < 100) {
            ASSERT_EQ(d.game.room_name(), "test_room");
        }
    }
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_EQ(d.count("30 ad show_interstitial"), 1);
    EXPECT_EQ(d.game.draw_state().alpha, 1);
}

} // namespace
