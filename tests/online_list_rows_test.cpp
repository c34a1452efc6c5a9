// The online list's rows: the builder, the labels, the row states and the
// video lock, leaving and rejoining the frame loop, the figure, and the
// builder's alarms.
#include <gtest/gtest.h>

#include "online_list/figure.h"
#include "online_list/online_art.h"
#include "online_list_support.h"
#include "platform/fonts.h"
#include "platform/storage.h"
#include "shell/notice.h"
#include "shell/shared_values.h"
#include "shell/obj_instance_active.h"
#include "shell/obj_scroll.h"

namespace online_test {
namespace {

TEST(OnlineListBuilder, BuildsThreeHundredRowsButtonThenLabel) {
    MenuDriver d;
    std::vector<double> buttons, labels;
    std::vector<char> order;
    for (Instance* i : d.game.instances()) {
        if (i->is<ObjPlayV2>()) {
            buttons.push_back(i->y), order.push_back('b');
            EXPECT_EQ(i->x, 725);
        }
        if (i->is<Object28>()) {
            labels.push_back(i->y), order.push_back('l');
            EXPECT_EQ(i->x, 425);
        }
    }
    ASSERT_EQ(buttons.size(), 300u);
    ASSERT_EQ(labels.size(), 300u);
    for (int n = 1; n <= 300; ++n) {
        EXPECT_EQ(buttons[n - 1], 2001 + 80 * n);
        EXPECT_EQ(labels[n - 1], 2041 + 80 * n);
        EXPECT_EQ(order[2 * (n - 1)], 'b');
        EXPECT_EQ(order[2 * (n - 1) + 1], 'l');
    }
}

TEST(OnlineListBuilder, BuildsTheRowsAfreshAtEveryEntry) {
    MenuDriver d;
    Instance* first = d.row(1);
    d.reenter();
    EXPECT_NE(d.row(1), first);
    int rows = 0;
    for (Instance* i : d.game.instances()) rows += i->is<ObjPlayV2>();
    EXPECT_EQ(rows, 300);
}

TEST(OnlineListPositions, AnyOtherHeightBelongsToNoSong) {
    EXPECT_EQ(song_of_button(2081), 1);
    EXPECT_EQ(song_of_button(26001), 300);
    EXPECT_EQ(song_of_label(2121), 1);
    EXPECT_EQ(song_of_label(26041), 300);
    for (double y : {2001.0, 2080.0, 2082.0, 2081.5, 26081.0, 2120.0, -79.0})
        EXPECT_FALSE(song_of_button(y)) << y;
    EXPECT_FALSE(song_of_label(2120));  // a height of the older list
}

// The video slot table: slot k locks the k-th of these 20 songs, and no
// other song of the 300 has a slot.
TEST(OnlineListPositions, TheVideoSlotTableBindsTwentySongs) {
    const int table[20] = {201, 205, 208, 210, 215, 225, 228, 232, 235, 245,
                           252, 255, 257, 260, 265, 275, 280, 290, 295, 300};
    for (int n = 1; n <= 300; ++n) {
        std::optional<int> want;
        for (int k = 1; k <= 20; ++k)
            if (table[k - 1] == n) want = k;
        EXPECT_EQ(video_slot_of(n), want) << "song " << n;
    }
}

// The labels' texts, drawn where the built-in labels' left edge stands.
TEST(OnlineListLabel, DrawsTheListNumberAndTheTitle) {
    MenuDriver d;
    d.catalogue({{1, {"Senja Di Pelabuhan", "", ""}}, {300, {"Lagu Terakhir", "", ""}}, {7, {"Baris Satu#Baris Dua", "", ""}}});
    d.show(1);
    auto t = d.texts("26. Senja Di Pelabuhan");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].x, 47);
    EXPECT_EQ(t[0].y, 2106);
    EXPECT_EQ(t[0].font, 1);
    // The default title is the release marker.
    EXPECT_EQ(d.texts("27. Belum Di rilis").size(), 1u);

    d.show(7);
    auto first = d.texts("32. Baris Satu"), second = d.texts("Baris Dua");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].x, 47);
    EXPECT_GT(second[0].y, first[0].y);

    d.game.view().y = 26200 - 500;
    d.frames(1);
    auto last = d.texts("325. Lagu Terakhir");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].y, 2026 + 80 * 300);
}

TEST(OnlineListLabel, ShowsATitleChangedWhileInView) {
    MenuDriver d;
    d.show(3);
    d.game.global().set(shared::judul_n(3), "Judul Baru");
    d.frames(1);
    EXPECT_EQ(d.texts("28. Judul Baru").size(), 1u);
}

// A 10 MB title, from the catalogue's file: the label draws its start,
// up to the layout's 64 KiB, and the shared state keeps it whole.
TEST(OnlineListLabel, DrawsTheStartOfAHugeTitleAndKeepsItWhole) {
    MenuDriver d;
    std::string huge;
    for (int i = 0; huge.size() < 10'000'000; ++i) huge += i % 2 ? "panjang " : "Lagu ";
    d.catalogue({{2, {huge, "", ""}}});
    d.show(2);
    d.frames(16);  // a reader's pass has read it back from the file
    EXPECT_EQ(d.game.global().get(shared::judul_n(2)).to_string().size(), huge.size());
    std::vector<const DrawItem*> drawn;
    for (const DrawItem& it : d.game.draw_list().items)
        if (it.kind == DrawItem::Kind::Text && it.text.starts_with("27. Lagu panjang")) drawn.push_back(&it);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text, ("27. " + huge).substr(0, 65536));
}

// --- row states at creation and the video lock

// A song counts as on the device only with its audio and a whole timing
// table: a quit or a kill between the two downloads, or a table without
// its completeness mark, leaves a song to be downloaded again.
struct FilesCase {
    const char* name;
    bool audio;
    const char* table;  // the timing file's text; none when null
    RowState state;
};

class OnlineListDownloaded : public ::testing::TestWithParam<FilesCase> {};

TEST_P(OnlineListDownloaded, OnlyBothFilesWithAWholeTableMakeADownloadedRow) {
    const FilesCase& c = GetParam();
    MenuDriver d;
    if (c.audio) d.write_file(audio_file(5), "ogg");
    if (c.table) d.write_file(table_file(5), c.table);
    d.reenter();
    d.show(5);
    EXPECT_EQ(d.state(5), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineListDownloaded,
    ::testing::Values(
        FilesCase{"both_whole", true, "[global]\nglobal.algoritma1=\"2.5\"\nglobal.algoritma100=\"500\"\n",
                  RowState::Downloaded},
        FilesCase{"only_the_mark", true, "[global]\nglobal.algoritma100=500\n", RowState::Downloaded},
        FilesCase{"audio_only", true, nullptr, RowState::NotDownloaded},
        FilesCase{"table_only", false, "[global]\nglobal.algoritma100=\"500\"\n", RowState::NotDownloaded},
        FilesCase{"table_without_the_mark", true, "[global]\nglobal.algoritma1=\"2.5\"\n", RowState::NotDownloaded},
        FilesCase{"table_with_another_mark", true, "[global]\nglobal.algoritma100=\"499\"\n",
                  RowState::NotDownloaded},
        FilesCase{"mark_under_another_key", true, "[global]\nglobal.algoritma99=\"500\"\n", RowState::NotDownloaded},
        FilesCase{"empty_table", true, "", RowState::NotDownloaded}),
    [](const auto& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    int song;
    bool file;      // the song on the device when the rows are built
    double record;  // the slot's unlock record
    RowState state;  // from the first frame on
};

class OnlineListLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(OnlineListLock, TakesItsStateAtCreationAndKeepsIt) {
    const LockCase& c = GetParam();
    MenuDriver d;
    if (c.file) d.write_downloaded(c.song);
    Ini ini(d.game.storage(), "bukavideo.ini");
    if (auto k = video_slot_of(c.song)) ini.write_real("global", "global." + shared::bukavideo_n(*k), c.record);
    ini.close();
    // The view opens on the row, as a return to the menu reopens it.
    d.game.global().set("scrol100", button_y(c.song) - 100);
    d.reenter();
    for (int f = 1; f <= 60; ++f) {
        EXPECT_EQ(d.state(c.song), c.state) << "frame " << f;
        d.frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineListLock,
    ::testing::Values(LockCase{"slot1_downloaded", 201, true, 0, RowState::Downloaded},
                      LockCase{"slot1_locked", 201, false, 0, RowState::Locked},
                      LockCase{"slot1_unlocked", 201, false, 1, RowState::NotDownloaded},
                      LockCase{"slot1_unlocked_any_value", 201, false, 7, RowState::NotDownloaded},
                      LockCase{"slot20_locked", 300, false, 0, RowState::Locked},
                      LockCase{"no_slot", 202, false, 0, RowState::NotDownloaded},
                      LockCase{"no_slot_downloaded", 5, true, 0, RowState::Downloaded}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineListLock, AnAudioFileWithoutItsTableDoesNotUnlockTheRow) {
    MenuDriver d;
    d.write_file(audio_file(201), "ogg");
    d.reenter();
    d.show(201);
    EXPECT_EQ(d.state(201), RowState::Locked);
}

// Rows far down the list are first seen after a drag, long after their
// creation: locked from the first frame in view, and a tap at once opens
// the unlock dialog instead of downloading.
TEST(OnlineListLock, ARowReachedByAFastDragIsLockedFromItsFirstFrameInView) {
    MenuDriver d;  // the view at the top, far above row 201
    FakeHttp& http = d.fake_http();
    d.catalogue({{201, {"Lagu Video", "http://x/a", "http://x/b"}}});
    d.frames(100);
    ASSERT_TRUE(d.row(201));
    EXPECT_FALSE(d.row(201)->active());
    d.show(201);
    EXPECT_EQ(d.state(201), RowState::Locked);
    auto padlock = [&] {
        for (const DrawItem& it : d.game.draw_list().items)
            if (it.kind == DrawItem::Kind::Sprite && it.y == button_y(201)) return it.frame == 3;
        return false;
    };
    EXPECT_TRUE(padlock());
    d.tap_row(201);
    EXPECT_TRUE(http.gets.empty());
    EXPECT_TRUE(d.exists("obj_yakin"));
    EXPECT_EQ(d.game.global().get(shared::berhasilvideo_n(1)).real(), 1);
    EXPECT_EQ(d.state(201), RowState::Locked);
    d.frames(30);
    EXPECT_TRUE(http.gets.empty());
    EXPECT_EQ(d.count_notice("obj_show_message"), 0);
    // Away and back: still locked.
    d.tap(505, 350);  // "Tidak"
    d.frames(20);
    d.game.view().y = 0;
    d.frames(5);
    d.show(201);
    EXPECT_EQ(d.state(201), RowState::Locked);
}

TEST(OnlineListLock, LeavesARowThatStartedDownloading) {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    d.catalogue({{201, {"Lagu Video", "http://x/a", "http://x/b"}}});
    Ini ini(d.game.storage(), "bukavideo.ini");
    ini.write_real("global", "global." + shared::bukavideo_n(1), 1);
    ini.close();
    d.game.global().set("scrol100", button_y(201) - 100);
    d.reenter();
    d.catalogue({{201, {"Lagu Video", "http://x/a", "http://x/b"}}});
    d.frames(2);
    d.tap_row(201);
    ASSERT_EQ(http.gets.size(), 2u);
    // The record reads 0 again before the row's lock timer.
    std::filesystem::remove(d.file("bukavideo.ini"));
    d.game.global().set(shared::bukavideo_n(1), 0);
    d.frames(20);
    EXPECT_EQ(d.state(201), RowState::Downloading);
}

// --- leaving and rejoining the frame loop

int active_rows(MenuDriver& d) {
    int n = 0;
    for (Instance* i : d.game.instances()) n += (i->is<ObjPlayV2>() || i->is<Object28>()) && i->active();
    return n;
}

TEST(OnlineListCulling, OnlyTheRowsInViewStayActive) {
    MenuDriver d;
    d.frames(2);
    EXPECT_EQ(active_rows(d), 0);
    // A view whose top meets a row's top, and one that starts mid-row: at
    // 2120 the first online row (list number 26) still shows its lower part.
    for (double top : {button_y(150), 2120.0}) {
        SCOPED_TRACE(top);
        d.game.view().y = top;
        d.frames(2);
        for (int n = 1; n <= 300; ++n) {
            bool in_view = button_y(n) + 80 > d.game.view().y && label_y(n) - 35 < d.game.view().y + 500;
            ASSERT_TRUE(d.row(n));
            EXPECT_EQ(d.row(n)->active(), in_view) << n;
        }
        EXPECT_LE(active_rows(d), 16);
    }
    ASSERT_TRUE(d.row(1) && d.label(1));
    EXPECT_TRUE(d.row(1)->active()) << "a row leaves the view by its bottom edge, not its top";
    EXPECT_TRUE(d.label(1)->active());
    EXPECT_EQ(d.texts("26. Belum Di rilis").size(), 1u) << "row 26 stays drawn";
}

// A row within 200 units of the view but outside it is woken by the
// re-activation and leaves again at the end of the same step: its timers
// count only frames that begin with it in the view, whatever the order
// of the instances.
class OnlineListMargin : public ::testing::TestWithParam<bool> {};

TEST_P(OnlineListMargin, ARowJustOutsideTheViewCountsNoFrames) {
    bool reactivation_first = GetParam();
    std::vector<Placement> p;
    if (reactivation_first) p.push_back({&kind_of<shell::ObjInstanceActive>(), 0, 0, {}});
    p.push_back({&kind_of<ObjBuatKotak>(), 0, 0, {}});
    if (!reactivation_first) p.push_back({&kind_of<shell::ObjInstanceActive>(), 0, 0, {}});
    shell_test::RoomDriver d(850, 26200, p);
    auto row = [&](int n) -> ObjPlayV2* {
        for (Instance* i : d.game.instances())
            if (i->is<ObjPlayV2>() && i->y == button_y(n)) return static_cast<ObjPlayV2*>(i);
        return nullptr;
    };
    auto mark = [&] { return d.game.global().get(shared::berhasilvideo_n(1)).real(); };
    d.game.global().set(shared::berhasilvideo_n(1), 1);
    // Row 201's button begins 100 units below the view's bottom.
    d.game.view().y = button_y(201) - 600;
    d.frames(1);
    ASSERT_TRUE(row(201));
    row(201)->alarm[ObjPlayV2::kMarksTimer] = 10;
    d.frames(60);
    EXPECT_EQ(mark(), 1);
    EXPECT_FALSE(row(201)->active());
    // In view it is woken only in the step of the first frame: ten more fire the timer.
    d.game.view().y = button_y(201) - 100;
    d.frames(10);
    EXPECT_EQ(mark(), 1);
    d.frames(1);
    EXPECT_EQ(mark(), 0);
}

INSTANTIATE_TEST_SUITE_P(OnlineList, OnlineListMargin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "reactivation_first" : "rows_first"; });

// --- the figure

struct FigureCase {
    double size, progress;
    std::optional<long long> figure;
};

class OnlineListFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(OnlineListFigure, IsTheCeilingOfThePercentageCappedAtAHundred) {
    const FigureCase& c = GetParam();
    EXPECT_EQ(download_figure(c.size, c.progress), c.figure) << c.progress << " of " << c.size;
}

INSTANTIATE_TEST_SUITE_P(OnlineList, OnlineListFigure,
                         ::testing::Values(FigureCase{1e6, 1, 1}, FigureCase{1e6, 5e5, 50}, FigureCase{1e6, 999999, 100},
                                           FigureCase{1e6, 1e6, 100}, FigureCase{57, 57, 100},
                                           FigureCase{3, 1, 34}, FigureCase{1e6, 2e6, 100},
                                           FigureCase{0, 5, std::nullopt}, FigureCase{-1, 5, std::nullopt},
                                           FigureCase{100, 0, std::nullopt}));

TEST(OnlineListFigure, IsDrawnOverTheDownloadingRowUntilItCompletes) {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    d.catalogue({{4, {"Lagu Empat", "http://x/a", "http://x/b"}}});
    d.show(4);
    d.tap_row(4);
    ASSERT_EQ(http.gets.size(), 2u);
    d.frames(1);
    EXPECT_TRUE(d.texts("0").empty());
    d.http_event(http.gets[0].id, 1, 57, 57);
    d.frames(1);
    auto t = d.texts("100");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].font, 3);
    // Centred over the button's disc.
    EXPECT_NEAR(t[0].x + Fonts::shared().width(3, "100") / 2, 725 + art::kButtonWidth / 2.0, 0.5);
    EXPECT_DOUBLE_EQ(t[0].y, button_y(4) + art::kButtonHeight * art::kButtonYScale / 2 - 15);
    d.http_event(http.gets[0].id, 1, 1000, 420);
    d.frames(1);
    EXPECT_EQ(d.texts("42").size(), 1u);
    // The timing table's events are not the figure's.
    d.http_event(http.gets[1].id, 1, 10, 9);
    d.frames(1);
    EXPECT_EQ(d.texts("42").size(), 1u);
    d.write_downloaded(4, playable_audio());  // as the two transfers leave the files
    d.http_event(http.gets[0].id, 0, 1000, 1000);
    d.http_event(http.gets[1].id, 0, 10, 10);
    d.frames(1);
    EXPECT_EQ(d.state(4), RowState::Downloaded);
    EXPECT_TRUE(d.texts("42").empty());
    EXPECT_TRUE(d.texts("100").empty());
    ASSERT_TRUE(d.row(4));
    EXPECT_EQ(d.row(4)->size, 1000);  // kept, but no longer drawn
}

// --- the HTTP event, on a fake service

struct Downloading {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    Downloading() {
        d.catalogue({{4, {"Lagu Empat", "http://x/a", "http://x/b"}}});
        d.show(4);
        d.tap_row(4);
        d.frames(1);
    }
    double audio() const { return http.gets.at(0).id; }
    double table() const { return http.gets.at(1).id; }
};

TEST(OnlineListHttp, OtherRequestsAndOtherStatusesChangeNothing) {
    Downloading t;
    t.d.http_event(t.table() + 10, 0);  // no row's request
    t.d.http_event(t.audio(), 2);       // a status no rule handles
    t.d.frames(2);
    EXPECT_EQ(t.d.state(4), RowState::Downloading);
    EXPECT_EQ(t.d.busy(), 1);
    EXPECT_EQ(t.d.count_notice("obj_show_message"), 0);
}

TEST(OnlineListHttp, DownloadedOnlyOnceBothFilesAreWhole) {
    for (bool audio_first : {true, false}) {
        Downloading t;
        t.d.write_downloaded(4, playable_audio());  // as the two transfers leave the files
        t.d.http_event(audio_first ? t.audio() : t.table(), 0);
        t.d.frames(2);
        EXPECT_EQ(t.d.state(4), RowState::Downloading);
        EXPECT_EQ(t.d.count_notice("obj_show_message"), 0);
        // No progress event before: no figure was ever drawn, and none is now.
        t.d.http_event(audio_first ? t.table() : t.audio(), 0);
        t.d.frames(1);
        EXPECT_EQ(t.d.state(4), RowState::Downloaded);
        EXPECT_EQ(t.d.count_notice("obj_show_message"), 1);
        EXPECT_EQ(t.d.busy(), 0);
        EXPECT_EQ(t.d.game.global().get(shared::bisadownload100).real(), 1);
    }
}

// Both requests report success, but what they left is no song that can
// play: the download is undone as a failed one, with its notice.
struct EndCase {
    const char* name;
    bool audio;
    const char* table;  // the timing file's text; none when null
};

class OnlineListDownloadEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(OnlineListDownloadEnd, WithoutAWholePairIsAFailedDownload) {
    const EndCase& c = GetParam();
    Downloading t;
    if (c.audio) t.d.write_file(audio_file(4), "ogg");
    if (c.table) t.d.write_file(table_file(4), c.table);
    t.d.http_event(t.audio(), 1, 1000, 1000);
    t.d.http_event(t.audio(), 0);
    t.d.http_event(t.table(), 0);
    t.d.frames(1);
    EXPECT_EQ(t.d.state(4), RowState::NotDownloaded);
    EXPECT_EQ(t.d.busy(), 0);
    EXPECT_EQ(t.d.count_notice("obj_show_gagal"), 1);
    EXPECT_EQ(t.d.count_notice("obj_show_message"), 0);
    EXPECT_FALSE(std::filesystem::exists(t.d.file(audio_file(4))));
    EXPECT_FALSE(std::filesystem::exists(t.d.file(table_file(4))));
    EXPECT_TRUE(t.d.texts("100").empty());
    // The next entry into the menu agrees.
    t.d.reenter();
    EXPECT_EQ(t.d.state(4), RowState::NotDownloaded);
}

INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineListDownloadEnd,
    ::testing::Values(EndCase{"table_without_the_mark", true, "[global]\nglobal.algoritma1=\"2.5\"\n"},
                      EndCase{"table_with_another_mark", true, "[global]\nglobal.algoritma100=\"50\"\n"},
                      EndCase{"no_table_stored", true, nullptr},
                      EndCase{"no_audio_stored", false, "[global]\nglobal.algoritma100=\"500\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineListHttp, AFailedRequestWaitsForTheOtherThenUndoesTheDownload) {
    for (bool audio_fails : {true, false}) {
        SCOPED_TRACE(audio_fails ? "the audio fails" : "the table fails");
        Downloading t;
        t.d.write_file(audio_file(4), "part");
        t.d.http_event(t.audio(), 1, 1000, 300);
        t.d.http_event(audio_fails ? t.audio() : t.table(), -1);
        t.d.frames(1);
        // Still downloading, and so in the frame loop wherever the view goes.
        EXPECT_EQ(t.d.state(4), RowState::Downloading);
        EXPECT_EQ(t.d.count_notice("obj_show_gagal"), 0);
        t.d.game.view().y = 0;
        t.d.frames(5);
        ASSERT_TRUE(t.d.row(4));
        EXPECT_TRUE(t.d.row(4)->active());
        EXPECT_EQ(t.d.state(4), RowState::Downloading);
        EXPECT_EQ(t.d.busy(), 1);
        // The other request's late end: whole files, yet the download is undone.
        t.d.write_downloaded(4);
        t.d.http_event(audio_fails ? t.table() : t.audio(), 0);
        t.d.frames(1);
        EXPECT_EQ(t.d.state(4), RowState::NotDownloaded);
        EXPECT_EQ(t.d.busy(), 0);
        ASSERT_TRUE(t.d.row(4));
        EXPECT_EQ(t.d.row(4)->size, 0);
        EXPECT_EQ(t.d.row(4)->progress, 0);
        EXPECT_FALSE(std::filesystem::exists(t.d.file(audio_file(4))));
        EXPECT_EQ(t.d.count_notice("obj_show_gagal"), 1);
        EXPECT_EQ(t.d.count_notice("obj_show_message"), 0);
        t.d.frames(1);
        EXPECT_FALSE(t.d.row(4)->active()) << "reset, it leaves the loop away from the view";
        t.d.show(4);
        EXPECT_TRUE(t.d.texts("30").empty());
        EXPECT_EQ(t.d.state(4), RowState::NotDownloaded);
    }
}

// --- the builder's alarms and the row's marks timer

TEST(OnlineListBuilderAlarms, ANewScrollerOnlyWhereThereIsNone) {
    MenuDriver d;
    auto scrollers = [&] { return d.game.count(kind_of<shell::ObjScroll>()); };
    auto* builder = d.game.find<ObjBuatKotak>();
    ASSERT_NE(builder, nullptr);
    // With the scroller still there, the alarm adds none.
    builder->alarm[ObjBuatKotak::kScrollerTimer] = 15;
    d.frames(15);
    EXPECT_EQ(scrollers(), 1);
    // As the dialog leaves it: no scroller, then a new one 15 frames after the answer.
    d.game.with_all<shell::ObjScroll>([&](shell::ObjScroll& s) { d.game.destroy(&s); });
    d.frames(1);
    builder->alarm[ObjBuatKotak::kScrollerTimer] = 15;
    d.frames(14);
    EXPECT_EQ(scrollers(), 0);
    d.frames(1);
    EXPECT_EQ(scrollers(), 1);
}

TEST(OnlineListBuilderAlarms, NoScrollerUnderAnOpenDialog) {
    MenuDriver d;
    auto scrollers = [&] { return d.game.count(kind_of<shell::ObjScroll>()); };
    auto* builder = d.game.find<ObjBuatKotak>();
    d.show(201);
    d.frames(10);
    ASSERT_EQ(d.state(201), RowState::Locked);
    d.tap_row(201);
    ASSERT_TRUE(d.exists("obj_yakin"));
    ASSERT_EQ(scrollers(), 0);
    // Armed while the dialog stands (an answer to an earlier one): no scroller under it.
    builder->alarm[ObjBuatKotak::kScrollerTimer] = 15;
    d.frames(15);
    EXPECT_EQ(scrollers(), 0);
    // Answered ("Tidak"): the dialog closes, and 15 frames later one scroller.
    d.tap(505, 350);
    EXPECT_EQ(scrollers(), 0);
    d.frames(15);
    EXPECT_FALSE(d.exists("obj_yakin"));
    EXPECT_EQ(scrollers(), 1);
}

TEST(OnlineListBuilderAlarms, TwoReportsMakeOneSuccessNoticeThirtyFramesAfterTheLast) {
    MenuDriver d;
    auto* builder = d.game.find<ObjBuatKotak>();
    builder->alarm[ObjBuatKotak::kSuccessTimer] = 30;
    d.frames(20);
    builder->alarm[ObjBuatKotak::kSuccessTimer] = 30;
    d.frames(29);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 0);
    d.frames(1);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 1);
    d.frames(40);
    EXPECT_EQ(d.count_notice("obj_berhasil_video"), 1);
}

TEST(OnlineListMarks, TenFramesAfterTheAdsArmItEveryMarkIsCleared) {
    MenuDriver d;
    for (int k = 1; k <= 20; ++k) d.game.global().set(shared::berhasilvideo_n(k), 1);
    d.show(10);
    ASSERT_TRUE(d.row(10));
    d.row(10)->alarm[ObjPlayV2::kMarksTimer] = 10;
    d.frames(9);
    EXPECT_EQ(d.game.global().get(shared::berhasilvideo_n(20)).real(), 1);
    d.frames(1);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(d.game.global().get(shared::berhasilvideo_n(k)).real(), 0) << k;
}

} // namespace
} // namespace online_test
