// The online rows' art: one distinct frame per row state, and the rows as
// they look in the menu. The image goes to $LIRIK_SHOT_DIR when set (to
// renew docs/online_rows.png: LIRIK_SHOT_DIR=docs build/tests/lirik_tests
// --gtest_filter='OnlineListShots.*', from the repository's top folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "online_list/online_art.h"
#include "online_list_support.h"
#include "platform/sdl/shot.h"
#include "platform/sprite.h"

namespace online_test {
namespace {

std::vector<uint32_t> frame_pixels(int sprite, int frame) {
    const SpriteDef& s = Sprites::get(sprite);
    std::vector<uint32_t> px(static_cast<size_t>(s.width * s.height));
    s.paint(px.data(), frame);
    return px;
}

TEST(OnlineListArt, EachRowStateHasAFrameOfItsOwn) {
    int sprite = art::row_button();
    ASSERT_EQ(Sprites::get(sprite).frames, 4);
    std::set<std::vector<uint32_t>> frames;
    for (int f = 0; f < 4; ++f) {
        auto px = frame_pixels(sprite, f);
        // Something is painted, and the corners stay clear for the card under it.
        EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) > 0x80; }), 500) << f;
        EXPECT_EQ(px.front() >> 24, 0u) << f;
        frames.insert(px);
    }
    EXPECT_EQ(frames.size(), 4u);
}

TEST(OnlineListShots, TheRowsInTheirFourStatesWithAFigureMidDownload) {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    d.write_downloaded(202);
    d.game.global().set("scrol100", button_y(200) - 40);
    d.reenter();
    d.catalogue({{200, {"Rindu Ayunda - Pagi Di Kota Hujan", "http://x/200", "http://x/a200"}},
                 {201, {"Dara Sukma - Lampu Jalan", "http://x/201", "http://x/a201"}},
                 {202, {"Kelana Biru - Surat Tanpa Alamat", "http://x/202", "http://x/a202"}},
                 {203, {"Sinar Perdana - Langkah Kecil", "http://x/203", "http://x/a203"}},
                 {205, {"Mega Lestari - Kabut Pelabuhan", "http://x/205", "http://x/a205"}}});
    d.frames(12);  // the video rows lock
    d.tap_row(203);
    ASSERT_EQ(http.gets.size(), 2u);
    d.http_event(http.gets[0].id, 1, 4'200'000, 1'720'000);
    d.frames(120);  // past the fade-in and the tap's notice
    EXPECT_EQ(d.state(200), RowState::NotDownloaded);
    EXPECT_EQ(d.state(201), RowState::Locked);
    EXPECT_EQ(d.state(202), RowState::Downloaded);
    EXPECT_EQ(d.state(203), RowState::Downloading);
    EXPECT_EQ(d.state(205), RowState::Locked);
    EXPECT_EQ(d.texts("41").size(), 1u);

    const char* dir = std::getenv("LIRIK_SHOT_DIR");
    std::filesystem::path png = dir ? std::filesystem::path(dir) / "online_rows.png" : d.file("online_rows.png");
    ASSERT_TRUE(write_shot(d.game.draw_list(), png));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

} // namespace
} // namespace online_test
