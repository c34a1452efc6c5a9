// The song room's painted art: sizes that line the icon up on the button,
// opaque backdrop, soft (anti-aliased) edges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/game.h"
#include "platform/sprite.h"
#include "player/song_room_art.h"

using namespace lirik;
using namespace lirik::player;

namespace {

std::vector<uint32_t> paint(int sprite, int frame) {
    const SpriteDef& s = Sprites::get(sprite);
    std::vector<uint32_t> px(static_cast<size_t>(s.width * s.height));
    s.paint(px.data(), frame);
    return px;
}
uint32_t alpha(uint32_t p) { return p >> 24; }

TEST(SongRoomArt, TheIconLiesOnTheButtonAndBothHaveTwoFrames) {
    const SpriteDef& button = Sprites::get(pause_button_sprite());
    const SpriteDef& icon = Sprites::get(sprite5());
    EXPECT_EQ(icon.name, "sprite5");
    EXPECT_EQ(button.frames, 2);
    EXPECT_EQ(icon.frames, 2);
    EXPECT_EQ(button.width, icon.width);
    EXPECT_EQ(button.height, icon.height);
    EXPECT_EQ(button.xorigin, icon.xorigin);
    EXPECT_EQ(button.yorigin, icon.yorigin);
}

TEST(SongRoomArt, ShapesHaveSoftEdgesAndTheFramesDiffer) {
    for (int sprite : {pause_button_sprite(), sprite5()}) {
        auto f0 = paint(sprite, 0), f1 = paint(sprite, 1);
        EXPECT_NE(f0, f1);
        for (const auto& px : {f0, f1}) {
            int partial = 0, clear = 0;
            for (uint32_t p : px) {
                partial += alpha(p) > 0 && alpha(p) < 255;
                clear += alpha(p) == 0;
            }
            EXPECT_GT(partial, 20) << Sprites::get(sprite).name;  // an edge of coverage, not a hard step
            EXPECT_GT(clear, 0) << "corners stay see-through";
        }
    }
}

TEST(SongRoomArt, TheBackdropIsOpaqueAndDarkBehindWhiteText) {
    auto px = paint(song_backdrop_sprite(), 0);
    ASSERT_EQ(px.size(), 850u * 500u);
    for (uint32_t p : px) {
        ASSERT_EQ(alpha(p), 255u);
        const uint32_t r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
        ASSERT_LT((r * 299 + g * 587 + b * 114) / 1000, 80u) << "too light for white text";
    }
    // Nothing lights the line being sung (y 300 to 354 in the view): its
    // middle is no lighter than the mean of the rows 45 above and below.
    auto channel = [&](int x, int y, int shift) { return static_cast<int>(px[static_cast<size_t>(y * 850 + x)] >> shift & 255); };
    for (int x : {100, 300, 425, 600, 750})
        for (int shift : {0, 8, 16}) {
            const int mid = channel(x, 327, shift), mean = (channel(x, 282, shift) + channel(x, 372, shift)) / 2;
            EXPECT_LE(mid, mean + 2) << "x " << x << ", channel " << shift / 8;
        }
}

} // namespace
