// Shell roads that need the game in hand (the scripted ones are under
// tests/roads/ and run in road_scripts_test.cpp).
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "platform/sdl/shot.h"

#include "content/songs.h"
#include "platform/ads_standin.h"
#include "shell/menu_song_button.h"
#include "shell/notice.h"
#include "shell/obj_bg_bawah.h"
#include "shell/obj_scroll.h"
#include "shell/art.h"
#include "shell/shell.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::shell;
using shell_test::AppDriver;
using shell_test::Driver;

namespace {

// Screen y (view at the top) of a row's card middle.
double row_screen_y(int row) { return content::songs()[static_cast<size_t>(row - 1)].label_y + 14; }

TEST(ShellRoadInHand, WhileADownloadRunsATapRaisesTheWaitNoticeOnce) {
    AppDriver d;
    d.frames(80);
    d.game.global().set("bisadownload99", 1);  // as a downloading online row keeps it
    const std::string raised = "notice obj_sedang_download1";
    auto raised_count = [&] {
        int n = 0;
        for (const auto& l : d.log) n += l.find(raised) != std::string::npos;
        return n;
    };
    d.tap(400, row_screen_y(1));
    EXPECT_EQ(raised_count(), 1);
    d.frames(10);
    d.tap(400, row_screen_y(2));  // still showing: no second one
    d.frames(10);
    EXPECT_EQ(raised_count(), 1);
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_FALSE(d.game.global().get("menutupmata").is_true());
    EXPECT_FALSE(d.game.global().get("adaband").is_true());
    // Its two lines, drawn at the view's bottom.
    EXPECT_EQ(d.texts("Tunggu Hingga Proses Download Selesai").size(), 1u);
    EXPECT_EQ(d.texts("Tidak Mau Menunggu Silahkan Restart App !!!").size(), 1u);
    // Once it has gone, the next tap raises a new one.
    d.frames(100);
    ASSERT_FALSE(d.game.exists<ObjSedangDownload1>());
    d.tap(400, row_screen_y(1));
    EXPECT_EQ(raised_count(), 2);
}

TEST(ShellRoadInHand, AnyOtherBusyValueDoesNothing) {
    AppDriver d;
    d.frames(80);
    d.game.global().set("bisadownload99", 2);
    d.tap(400, row_screen_y(1));
    d.frames(2);
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_FALSE(d.game.exists<ObjSedangDownload1>());
}

TEST(ShellRoadInHand, WhileTheDialogHoldsThePermissionNoButtonReacts) {
    AppDriver d;
    d.frames(80);
    // The unlock dialog takes the scroller away and holds the permission at 10.
    d.game.with_all(kind_of<ObjScroll>(), [&](Instance& i) { d.game.destroy(&i); });
    d.game.global().set("mousebisa1", 10);
    d.tap(400, row_screen_y(1));
    d.frames(2);
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_FALSE(d.game.global().get("menutupmata").is_true());
}

TEST(ShellRoadInHand, DraggingPastTheBottomStopsAtTheRoomHeightLessTheView) {
    AppDriver d;
    d.frames(80);
    for (int i = 0; i < 60; ++i) d.drag(400, 490, 10);
    EXPECT_EQ(d.game.view().y, kMenuHeight - 500);
    // The bottom bar stays at the view's bottom.
    const Instance* bar = d.game.find(kind_of<ObjBgBawah>());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->y, kMenuHeight - 500 + 470);
}

struct Reopen {
    double stored;  // the remembered position when the menu starts
    double view;    // where the view opens
};

class ShellMenuReopens : public ::testing::TestWithParam<Reopen> {};

TEST_P(ShellMenuReopens, AtTheRememberedPositionClampedToTheRoom) {
    AppDriver d;
    d.frames(2);
    d.game.global().set("scrol100", GetParam().stored);
    d.game.goto_room("room_menu");
    d.frames(1);
    EXPECT_EQ(d.game.view().y, GetParam().view);
    EXPECT_EQ(d.game.global().get("scrol100"), Value(GetParam().view));
}

INSTANTIATE_TEST_SUITE_P(ShellClamps, ShellMenuReopens,
                         ::testing::Values(Reopen{450, 450}, Reopen{-150, 0}, Reopen{kMenuHeight, kMenuHeight - 500},
                                           Reopen{kMenuHeight - 500, kMenuHeight - 500}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ShellRoadInHand, AFreshStartOpensAtTheTopWhateverWasRemembered) {
    Driver d;
    app::add_rooms(d.game);
    d.game.global().set("scrol100", 900);
    d.game.start();
    d.frames(2);
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_EQ(d.game.view().y, 0);
}

TEST(ShellRoadInHand, APressIsRememberedInRoomUnitsLessTwoHundred) {
    AppDriver d;
    d.frames(80);
    d.game.view().y = 1000;
    d.press(10, 320);
    d.frames(1);
    EXPECT_EQ(d.game.global().get("scrol100"), Value(1000 + 320 - 200));
}

// The menu's banner is removed as the song room starts, so none stands over
// the lyric, and nothing in the song room brings it back.
TEST(ShellRoadInHand, TheSongRoomStartsWithoutTheMenusBanner) {
    AppDriver d;
    auto& sdk = static_cast<AdsStandin&>(d.game.ads());
    auto banner_drawn = [&] { return !d.texts("Contoh Banner").empty(); };
    d.frames(80);
    ASSERT_TRUE(sdk.banner_visible());
    ASSERT_TRUE(banner_drawn()) << "the menu shows its banner";
    d.tap(400, row_screen_y(1));
    ASSERT_TRUE(d.close_ad_when_shown());
    ASSERT_TRUE(d.until_room("room3"));
    for (int f = 1; f <= 90; ++f) {
        d.frames(1);
        EXPECT_FALSE(sdk.banner_visible()) << "frame " << f;
        EXPECT_FALSE(banner_drawn()) << "frame " << f;
    }
    EXPECT_EQ(d.game.room_name(), "room3");
}

} // namespace

namespace {

// The notice shot: the wait notice at its brightest over the menu. Written
// to $LIRIK_SHOT_DIR when set (docs/ renews it), else into the test's own
// storage folder, which goes with the test.
TEST(ShellShots, TheWaitNoticeAtItsBrightest) {
    AppDriver d;
    d.frames(80);
    d.game.global().set("bisadownload99", 1);
    d.tap(400, row_screen_y(2));
    d.frames(48);  // its 49th step, the first at 0.98
    auto items = d.texts("Tunggu Hingga Proses Download Selesai");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].alpha, 0.98, 1e-9);
    const char* dir = std::getenv("LIRIK_SHOT_DIR");
    std::filesystem::path out = dir && *dir ? std::filesystem::path(dir) : d.scratch.opt.storage;
    EXPECT_TRUE(write_shot(d.game.draw_list(), out / "notice.png"));
    EXPECT_GT(std::filesystem::file_size(out / "notice.png"), 1000u);
}

// A shot read back from its PNG.
struct Picture {
    explicit Picture(const std::filesystem::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    std::array<int, 3> at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    SDL_Surface* surface = nullptr;
};

// The menu at twice the unit size, as a 1700 by 1000 window shows it. The
// cards are painted at that size, so across each edge every pixel is the
// unit-size shot's pixel there: backdrop, the card's light rim, its fill,
// and no grey outline from stretching the unit-size image. Written beside
// notice.png (docs/menu_1700.png).
TEST(ShellShots, TheMenuAtTwiceItsSize) {
    AppDriver d;
    d.frames(80);
    const char* dir = std::getenv("LIRIK_SHOT_DIR");
    std::filesystem::path out = dir && *dir ? std::filesystem::path(dir) : d.scratch.opt.storage;
    const std::filesystem::path unit_png = d.scratch.opt.storage / "menu_850.png", big_png = out / "menu_1700.png";
    ASSERT_TRUE(write_shot(d.game.draw_list(), unit_png));
    ASSERT_TRUE(write_shot(d.game.draw_list(), big_png, 1700, 1000));
    Picture unit(unit_png), big(big_png);
    ASSERT_NE(unit.surface, nullptr);
    ASSERT_NE(big.surface, nullptr);
    ASSERT_EQ(big.surface->w, 1700);
    ASSERT_EQ(big.surface->h, 1000);

    // The first row's card, away from its rounded corners.
    const RowPlace card = row_place(1);
    const int left = static_cast<int>(card.x), top = static_cast<int>(card.y);
    const int right = left + art::kRowWidth - 1, bottom = top + art::kRowHeight - 1, corner = 20;
    struct Edge {
        const char* name;
        int x0, y0, x1, y1;  // unit pixels across and along the edge, ends included
    };
    const Edge edges[] = {
        {"top", left + corner, top - 2, right - corner, top + 2},
        {"bottom", left + corner, bottom - 2, right - corner, bottom + 2},
        {"left", left - 2, top + corner, left + 2, bottom - corner},
        {"right", right - 2, top + corner, right + 2, bottom - corner},
    };
    for (const Edge& e : edges) {
        int worst = 0;
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x) {
                const auto want = unit.at(x, y);
                for (int k = 0; k < 4; ++k) {
                    const auto got = big.at(2 * x + k % 2, 2 * y + k / 2);
                    for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(got[ch] - want[ch]));
                }
            }
        EXPECT_LE(worst, 6) << e.name << " edge";
    }
    // Just inside the rim the card's fill, white at its top.
    for (int x = left + corner; x <= right - corner; x += 50)
        EXPECT_EQ(big.at(2 * x, 2 * top + 2), (std::array<int, 3>{255, 255, 255})) << x;
}

} // namespace
