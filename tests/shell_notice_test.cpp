/*
 * Checks the short text notices of the shell: how they fade, what they say, where they stand, and
 * when one disappears early. A NoticeId is also the index into kNotices, and notice_kind turns it
 * into the kind to create, so whole groups of tests can run over the table by number. The tests
 * create a notice, run frames and look up its lines among the drawn texts. The release flag
 * bisadownload100 matters to the not-released notice, so tests that need that one alive set it to
 * 1 before creating it.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/fonts.h"
#include "shell/art.h"
#include "shell/notice.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::shell;
using shell_test::RoomDriver;

namespace {

// Splits a text at each hash the way a notice is drawn. The result starts with one empty line, so
// back() is valid from the first character on: "a#b" gives two lines, and an empty text gives one
// empty line.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '#') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The parameter is a plain number used both as NoticeId and as index into kNotices, so the enum
// and the table must keep the same order.
class ShellNoticeFade : public ::testing::TestWithParam<int> {};

// Every notice: 0.02 ... 0.98 (steps 1-49), 0.98 again (step 50), 0.96 ...
// 0.02 (steps 51-98), a value next to 0 (step 99), gone in step 100.
TEST_P(ShellNoticeFade, DrawsTheFadeTableAndEndsInItsHundredthStep) {
    const NoticeId id = static_cast<NoticeId>(GetParam());
    const NoticeSpec& spec = kNotices[GetParam()];
    RoomDriver d;
    // Without this the not-released notice would be gone at its creation, and its case would fail
    // before the first step.
    d.game.global().set("bisadownload100", 1);
    d.game.view().y = 300;  // the notice follows the view
    d.game.create(notice_kind(id), 0, 0);
    ASSERT_TRUE(d.game.exists(notice_kind(id)));
    const std::vector<std::string> lines = lines_of(spec.text);

    for (int step = 1; step <= 100; ++step) {
        d.frames(1);
        // Step 51 gives 0.98 - 0.02 = 0.96 and step 98 gives 0.98 - 0.96 = 0.02. In step 99 the
        // notice is still drawn, with a rounding remainder that the tolerance below accepts as 0.
        double expect = step <= 49 ? 0.02 * step : step == 50 ? 0.98 : step <= 98 ? 0.98 - 0.02 * (step - 50) : 0;
        if (step == 100) {
            EXPECT_FALSE(d.game.exists(notice_kind(id))) << spec.name;
            EXPECT_TRUE(d.texts(lines[0]).empty());
            break;
        }
        ASSERT_TRUE(d.game.exists(notice_kind(id))) << spec.name << " gone early in step " << step;
        // Each line of a notice is a draw item of its own, so a text with a hash is looked up in
        // parts and every part must have the same alpha.
        for (size_t l = 0; l < lines.size(); ++l) {
            auto items = d.texts(lines[l]);
            ASSERT_EQ(items.size(), 1u) << spec.name << " line " << l << " step " << step;
            EXPECT_NEAR(items[0].alpha, expect, 1e-9) << spec.name << " step " << step;
            EXPECT_EQ(items[0].colour, kBlack);
            EXPECT_EQ(items[0].font, 4);
        }
    }
}

// The end of Range is not included, so the cases run from 0 to kNoticeCount - 1. The notice names
// become test names, which must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ShellAllEight, ShellNoticeFade, ::testing::Range(0, kNoticeCount),
                         [](const auto& info) { return std::string(kNotices[info.param].name); });

TEST(ShellNotice, TextsAreTheSystemsOwnAndEachKindIsNamedAndLogged) {
    // The entries stand in the order of NoticeId and are read by index up to kNoticeCount, so a
    // new notice needs its entry here at the same place.
    const std::pair<const char*, const char*> expected[] = {
        {"obj_show_message", "File Sudah Di Download"},
        {"obj_show_gagal", "Download Gagal,Koneksi Anda Terlalu Selow"},
        {"obj_tidak_konek", "Periksa Jaringan Internet Anda !!!"},
        {"obj_sedang_download", "Download Yang Lain Sedang Dalam Proses !!!"},
        {"obj_sedang_download1", "Tunggu Hingga Proses Download Selesai#Tidak Mau Menunggu Silahkan Restart App !!!"},
        {"obj_data_blm_ada", "Lagu Belum Release,Mohon Di Tunggu !!!"},
        {"obj_berhasil_video", "Berhasil Membuka Lagu"},
        {"obj_gagal_video", "Gagal Membuka Lagu, Tonton Video Sampai Habis"},
    };
    RoomDriver d;
    for (int i = 0; i < kNoticeCount; ++i) {
        const Kind& k = notice_kind(static_cast<NoticeId>(i));
        EXPECT_EQ(k.name, expected[i].first);
        EXPECT_EQ(kNotices[i].text, expected[i].second);
        EXPECT_EQ(k.log_as, "notice");
        d.game.create(k, 0, 0);
        // The newest log line is read right after the creation, before any frame runs; the first
        // pass expects "1 notice obj_show_message".
        EXPECT_EQ(d.log.back(), "1 notice " + std::string(expected[i].first));
    }
}

TEST(ShellNotice, IsCentredOnTheViewAndSplitsAtTheHash) {
    // The room is wider than usual and the view is shifted sideways, so a notice centred on a
    // fixed x or on the room's own middle would miss the expected 100 + 600 = 700.
    RoomDriver d(1200, 3000);
    d.game.view().x = 100;
    d.game.view().y = 900;
    d.game.create<ObjSedangDownload1>(0, 0);
    // After 50 steps the notice is at its strongest, 0.98, and far from its end.
    d.frames(50);
    const double centre = 100 + 1200 / 2.0;
    const auto lines = lines_of(kNotices[static_cast<int>(NoticeId::SedangDownload1)].text);
    ASSERT_EQ(lines.size(), 2u);
    // A negative value marks that no line has been seen yet; the real heights here are 1300 and
    // more.
    double prev_y = -1;
    for (const std::string& l : lines) {
        auto items = d.texts(l);
        ASSERT_EQ(items.size(), 1u) << l;
        double w = Fonts::shared().width(4, l);
        // The drawn x is the left edge of the line, so half of its width leads to the centre. Each
        // line is measured alone, because lines of different lengths start at different x.
        EXPECT_NEAR(items[0].x + w / 2, centre, 1.0) << l;
        if (prev_y < 0) {
            EXPECT_NEAR(items[0].y, 900 + 400, 1e-9);
        } else {
            EXPECT_GT(items[0].y, prev_y);
        }
        prev_y = items[0].y;
    }
    // It leaves the alignment at left and the alpha at 1 for what draws next.
    EXPECT_EQ(d.game.draw_state().halign, HAlign::Left);
    EXPECT_EQ(d.game.draw_state().alpha, 1);
}

TEST(ShellNotice, NotReleasedNoticeIsGoneAtCreationWhileTheReleaseFlagIsZero) {
    for (int flag : {0, 1}) {
        RoomDriver d;
        d.game.global().set("bisadownload100", flag);
        d.game.create<ObjDataBlmAda>(0, 0);
        // No frame has run yet, so with the flag at 0 the notice must already be gone through its
        // creation alone. The frame after this confirms that nothing of it gets drawn.
        EXPECT_EQ(d.game.exists<ObjDataBlmAda>(), flag == 1) << flag;
        d.frames(1);
        EXPECT_EQ(d.texts("Lagu Belum Release,Mohon Di Tunggu !!!").size(), flag == 1 ? 1u : 0u) << flag;
    }
}

TEST(ShellNotice, OtherNoticesDoNotLookAtTheReleaseFlag) {
    RoomDriver d;
    d.game.global().set("bisadownload100", 0);
    d.game.create<ObjShowMessage>(0, 0);
    d.game.create<ObjBerhasilVideo>(0, 0);
    d.frames(1);
    EXPECT_TRUE(d.game.exists<ObjShowMessage>());
    EXPECT_TRUE(d.game.exists<ObjBerhasilVideo>());
}

// The first notice is the one that disappears, the other is the one whose presence causes it.
struct GiveWay {
    NoticeId notice, other;
};

class ShellNoticeGivesWay : public ::testing::TestWithParam<GiveWay> {};

TEST_P(ShellNoticeGivesWay, InTheFirstStepInWhichTheOtherExists) {
    const GiveWay c = GetParam();
    RoomDriver d;
    d.game.global().set("bisadownload100", 1);
    d.game.create(notice_kind(c.notice), 0, 0);
    // Ten steps are far from the natural end in step 100, so when the notice disappears later, the
    // other one is the reason.
    d.frames(10);
    EXPECT_TRUE(d.game.exists(notice_kind(c.notice)));
    d.game.create(notice_kind(c.other), 0, 0);
    // A single frame is allowed: the older notice must notice the other one in its very next step.
    d.frames(1);
    EXPECT_FALSE(d.game.exists(notice_kind(c.notice)));
    EXPECT_TRUE(d.game.exists(notice_kind(c.other)));
}

INSTANTIATE_TEST_SUITE_P(ShellRules, ShellNoticeGivesWay,
                         ::testing::Values(GiveWay{NoticeId::ShowMessage, NoticeId::ShowGagal},
                                           GiveWay{NoticeId::TidakKonek, NoticeId::DataBlmAda}),
                         [](const auto& info) { return std::string(kNotices[static_cast<int>(info.param.notice)].name); });

TEST(ShellNotice, NoOtherPairGivesWay) {
    // The download-failed notice does not give way to the download-done one, nor the
    // not-released to the offline one.
    RoomDriver d;
    d.game.global().set("bisadownload100", 1);
    d.game.create<ObjShowGagal>(0, 0);
    // Here the notice that gives way is created after the one it yields to, the reverse of the
    // test above, and it still leaves in its first step. The same goes for the offline notice
    // below.
    d.game.create<ObjShowMessage>(0, 0);
    d.game.create<ObjDataBlmAda>(0, 0);
    d.game.create<ObjTidakKonek>(0, 0);
    d.frames(1);
    EXPECT_TRUE(d.game.exists<ObjShowGagal>());
    EXPECT_TRUE(d.game.exists<ObjDataBlmAda>());
    EXPECT_FALSE(d.game.exists<ObjShowMessage>());
    EXPECT_FALSE(d.game.exists<ObjTidakKonek>());
}

} // namespace

namespace {

// A notice raised while the menu fades in stands in front of the cover.
TEST(ShellNotice, IsDrawnOverTheMenusFadeInCover) {
    shell_test::AppDriver d;
    ASSERT_TRUE(d.until_room("room_menu"));
    // The cover lasts 75 steps, so it is still up after this frame and the ten that follow.
    d.frames(1);
    d.game.create(notice_kind(NoticeId::ShowMessage), 0, 0);
    d.frames(10);
    const auto& items = d.game.draw_list().items;
    // Gives the place of the first matching item in the draw list, or the size of the list if
    // there is none; that is why both results are checked against the size before they are
    // compared.
    auto at = [&](auto pred) { return std::find_if(items.begin(), items.end(), pred) - items.begin(); };
    const long cover = at([](const DrawItem& it) { return it.kind == DrawItem::Kind::Sprite && it.sprite_id == art::menu_cover(); });
    const long notice = at([](const DrawItem& it) { return it.kind == DrawItem::Kind::Text && it.text == "File Sudah Di Download"; });
    ASSERT_LT(cover, static_cast<long>(items.size())) << "the cover is still up";
    ASSERT_LT(notice, static_cast<long>(items.size()));
    // Items are drawn in list order, so the one with the higher place lies on top.
    EXPECT_GT(notice, cover);
}

} // namespace
