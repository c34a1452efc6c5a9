// The periodic reader over real files in a temporary storage folder.
#include "catalogue/obj_read.h"
#include "shell/shared_values.h"
#include "app/app.h"
#include "catalogue_support.h"
#include "online_list/obj_play_v2.h"
#include "online_list/rows.h"

using namespace catalogue_test;
using catalogue::read_pass;

namespace {

// Checks how catalogue files become shared values, at three levels. The first tests write files
// and call read_pass directly on the storage and shared state of a game that is never started. The
// next ones place ObjRead in a test room and count frames, to pin when passes run and when a file
// is opened again. The last ones start the app's own rooms and check that the menu's objects find
// the file values in time. Tests often put foreign values into the shared state first, because
// only an overwritten value proves that a pass wrote it.
class CatalogueRead : public ::testing::Test {
protected:
    CatalogueGame g;
    void put(std::string_view name, std::string_view text) { write_file(g.file(name), text); }
    Value value(const std::string& name) { return g.global().get(name); }
    // Every value a pass fills, in a fixed order.
    std::vector<std::pair<std::string, Value>> snapshot() {
        std::vector<std::pair<std::string, Value>> out;
        // Four families of 300, 20 video records and the info make 1221 entries. The order is the
        // same at every call, so two snapshots can be compared with ==.
        for (const char* fam : {"judul", "link", "tex", "algo"})
            for (int n = 1; n <= 300; ++n) out.emplace_back(SharedState::fam(fam, n), value(SharedState::fam(fam, n)));
        for (int k = 1; k <= 20; ++k) out.emplace_back(SharedState::fam("bukavideo", k), value(SharedState::fam("bukavideo", k)));
        out.emplace_back("info", value("info"));
        return out;
    }
};

// One row of a result table: the full name of a shared value, number included, and what it must
// hold after the pass.
struct Expect {
    const char* name;
    Value value;
};

TEST_F(CatalogueRead, WithNoFilesEveryValueReadsItsDefault) {
    // Start values that differ from the read defaults, so each one is seen overwritten.
    for (const char* fam : {"judul", "link", "tex", "algo"})
        for (int n = 1; n <= 300; ++n) g.global().set(fam, n, "stale");
    for (int k = 1; k <= 20; ++k) g.global().set("bukavideo", k, 9);
    g.global().set("info", "stale");

    read_pass(g.storage(), g.global());

    // The rows sit on both sides of a change of default: tex and algo fall back to "link" up to
    // 200 and to their own family name from 201.
    const Expect cases[] = {
        {"judul1", "Belum Di rilis"}, {"judul300", "Belum Di rilis"}, {"link1", "link"},   {"link300", "link"},
        {"tex1", "link"},             {"tex200", "link"},             {"tex201", "tex"},   {"tex300", "tex"},
        {"algo1", "link"},            {"algo200", "link"},            {"algo201", "algo"}, {"algo300", "algo"},
        {"info", ""},                 {"bukavideo1", 0},              {"bukavideo20", 0},
    };
    for (const Expect& c : cases) EXPECT_EQ(value(c.name), c.value) << c.name;
    // The table samples only a few names; this sweep finds an entry anywhere in the text families,
    // or the info, that the pass skipped.
    for (const auto& [name, v] : snapshot()) EXPECT_NE(v, Value("stale")) << name;
    // The default must be a number, not the text "0".
    EXPECT_TRUE(value("bukavideo7").is_real());
    // Reading leaves no file behind.
    EXPECT_TRUE(g.listing().empty());
}

TEST_F(CatalogueRead, MissingKeysReadTheirOwnDefaults) {
    std::vector<std::pair<std::string, std::string>> titles, texts, algos;
    // Titles stop at 250, so 251 to 300 have no key and must read the placeholder.
    for (int n = 1; n <= 250; ++n) titles.emplace_back(catalogue::key_of(shared::judul_n, n), "Judul " + std::to_string(n));
    for (int n = 1; n <= 300; ++n) {
        // One gap on each side of the 200 boundary: 150 must fall back to "link", 250 to "tex" or
        // "algo". The keys after a gap must still land on their own numbers.
        if (n != 150 && n != 250) texts.emplace_back(catalogue::key_of(shared::tex_n, n), "Baris#" + std::to_string(n));
        if (n != 150 && n != 250) algos.emplace_back(catalogue::key_of(shared::algo_n, n), "http://a/" + std::to_string(n));
    }
    put("global judul.ini", ini_text(titles));
    put("global text.ini", ini_text(texts));
    put("global link algoritma.ini", ini_text(algos));
    // The file holds quoted text, yet the shared value must be the number 3. Its neighbours 2 and
    // 4 have no key and read 0.
    put("bukavideo.ini", "[global]\nglobal.bukavideo3=\"3\"\n");

    read_pass(g.storage(), g.global());

    const Expect cases[] = {
        {"judul1", "Judul 1"},      {"judul250", "Judul 250"},  {"judul251", "Belum Di rilis"},
        {"judul300", "Belum Di rilis"},
        {"tex149", "Baris#149"},    {"tex150", "link"},         {"tex250", "tex"},
        {"tex300", "Baris#300"},
        {"algo150", "link"},        {"algo250", "algo"},        {"algo251", "http://a/251"},
        {"bukavideo3", 3},          {"bukavideo2", 0},          {"bukavideo4", 0},
    };
    for (const Expect& c : cases) EXPECT_EQ(value(c.name), c.value) << c.name;
}

TEST_F(CatalogueRead, FilesThatAreNoIniOrUseCrLfReadAsExpected) {
    struct Case {
        const char* name;
        // A std::string with an explicit length, since the junk bytes contain zeros that would end
        // a C string early.
        std::string title_file;
        Value judul1, judul2;
    } cases[] = {
        {"junk bytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff=\"x\"", 16), "Belum Di rilis", "Belum Di rilis"},
        {"html page", "<html><body>Not found</body></html>\n", "Belum Di rilis", "Belum Di rilis"},
        {"another section", "[judul]\nglobal.judul1=\"A - B\"\n", "Belum Di rilis", "Belum Di rilis"},
        {"empty", "", "Belum Di rilis", "Belum Di rilis"},
        {"CR LF", "[global]\r\nglobal.judul1=\"Lirik Band - Lagu Pertamaku\"\r\nglobal.judul2=Tanpa Kutip\r\n",
         "Lirik Band - Lagu Pertamaku", "Tanpa Kutip"},
    };
    // Every case overwrites the same file and reads into the same shared state, so a title left
    // from the case before would show up here.
    for (const Case& c : cases) {
        put("global judul.ini", c.title_file);
        read_pass(g.storage(), g.global());
        // In the CR LF case the carriage return must not become part of the value, and a value
        // without quotes must read like a quoted one.
        EXPECT_EQ(value("judul1"), c.judul1) << c.name;
        EXPECT_EQ(value("judul2"), c.judul2) << c.name;
        EXPECT_EQ(value("judul3"), Value("Belum Di rilis")) << c.name;
    }
}

TEST_F(CatalogueRead, TwoPassesOverUnchangedFilesLeaveEveryValueAsItWas) {
    for (const auto& e : fs::directory_iterator(sample_dir()))
        if (e.path().extension() == ".ini" && e.path().filename().string().rfind("algoritma", 0) != 0)
            fs::copy_file(e.path(), g.file(e.path().filename().string()));
    put("bukavideo.ini", "[global]\nglobal.bukavideo1=\"1\"\nglobal.bukavideo20=\"20\"\n");

    read_pass(g.storage(), g.global());
    auto first = snapshot();
    read_pass(g.storage(), g.global());
    EXPECT_EQ(snapshot(), first);
    // Two passes that read nothing would also agree, so known file values are checked as well.
    EXPECT_EQ(value("judul1"), Value("Lirik Band - Lagu Pertamaku"));
    EXPECT_EQ(value("bukavideo20"), Value(20));
}

// The reader as placed: a pass at its creation, then one every 15 frames.
TEST_F(CatalogueRead, PassesRunAtCreationAndEvery15Frames) {
    put("global judul.ini", ini_text({{"global.judul1", "Satu - Dua"}}));
    g.start({{&kind_of<catalogue::ObjRead>(), 0, 0, {}}});
    EXPECT_EQ(value("judul1"), Value("Satu - Dua"));  // before the first frame

    // Both marks must survive 14 frames and go at the 15th. judul5 has no key and returns to the
    // default, while judul1 returns to the file's title.
    g.global().set("judul5", "ditulis kode lain");
    g.global().set("judul1", "ditulis kode lain");
    g.frames(14);
    EXPECT_EQ(value("judul5"), Value("ditulis kode lain"));
    g.frames(1);  // frame 15
    EXPECT_EQ(value("judul5"), Value("Belum Di rilis"));
    EXPECT_EQ(value("judul1"), Value("Satu - Dua"));

    // The file changes right after the pass at frame 15, so the new title has to wait the full
    // period, until frame 30.
    put("global judul.ini", ini_text({{"global.judul1", "Tiga - Empat"}}));
    g.frames(14);
    EXPECT_EQ(value("judul1"), Value("Satu - Dua"));
    g.frames(1);  // frame 30
    EXPECT_EQ(value("judul1"), Value("Tiga - Empat"));
}

// Files are parsed again only when they changed: an unchanged file is not
// even opened, and still every value is written at every pass.
TEST_F(CatalogueRead, AnUnchangedFileIsNotReadAgainAndAChangedOneIsReadAtTheNextPass) {
    put("global judul.ini", ini_text({{"global.judul1", "Satu - Dua"}}));
    put("info.ini", ini_text({{"global.info", "Info"}}));
    put("bukavideo.ini", ini_text({{"global.bukavideo3", "3"}}));
    // The watch starts after the files are written and before the reader exists: the test's own
    // writes are not counted, but the reader's first opening is.
    FolderWatch watch(g.storage_dir);
    ASSERT_TRUE(watch.ok());
    g.start({{&kind_of<catalogue::ObjRead>(), 0, 0, {}}});
    // Passes fall on frames 15, 30 and 45. With the one at creation that makes four passes, and
    // still a single open for each file.
    g.frames(45);  // three passes after the one at creation
    std::vector<FolderWatch::Seen> seen = watch.take();
    for (const char* f : {"global judul.ini", "info.ini", "bukavideo.ini"}) {
        int opens = 0;
        for (const FolderWatch::Seen& s : seen) opens += (s.mask & IN_OPEN) && s.name == f;
        EXPECT_EQ(opens, 1) << f;
    }

    // Each way a file changes is seen at the next pass.
    struct Change {
        const char* name;
        std::function<void()> make;
        Value judul1;
    } changes[] = {
        {"written again, another size", [&] { put("global judul.ini", ini_text({{"global.judul1", "Tiga - Empat - Lima"}})); },
         "Tiga - Empat - Lima"},
        {"written again, same size, later time",
         [&] {
             auto t = fs::last_write_time(g.file("global judul.ini"));
             put("global judul.ini", ini_text({{"global.judul1", "Enam - Tujuh - Lapan"}}));
             // Setting the time explicitly makes it differ from the old one even when both writes
             // happen within one tick of the file system's clock.
             fs::last_write_time(g.file("global judul.ini"), t + std::chrono::seconds(2));
         },
         "Enam - Tujuh - Lapan"},
        {"another file renamed over it, same size and time",
         [&] {
             auto t = fs::last_write_time(g.file("global judul.ini"));
             put("baru.ini", ini_text({{"global.judul1", "Sembilan - Sepuluh"}}));
             // The new file takes over the old one's modification time and keeps it through the
             // rename, so that time cannot reveal the change.
             fs::last_write_time(g.file("baru.ini"), t);
             fs::rename(g.file("baru.ini"), g.file("global judul.ini"));
         },
         "Sembilan - Sepuluh"},
        {"removed", [&] { fs::remove(g.file("global judul.ini")); }, "Belum Di rilis"},
        {"there again", [&] { put("global judul.ini", ini_text({{"global.judul1", "Satu - Dua"}})); }, "Satu - Dua"},
    };
    // The changes build on each other in this order: the last one needs the file removed by the
    // one before. The loop starts at frame 45, so each 15 frames end exactly on a pass.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        // Foreign values in both places show that the pass writes the title whether or not its
        // file changed, and the info although its file did not.
        g.global().set("judul1", "ditulis kode lain");
        g.global().set("info", "ditulis kode lain");
        g.frames(15);
        EXPECT_EQ(value("judul1"), c.judul1);
        EXPECT_EQ(value("info"), Value("Info"));  // unchanged file, value still replaced
        EXPECT_EQ(value("bukavideo3"), Value(3));
    }
}

} // namespace

namespace {

// The menu gives the catalogue families their start values on every entry;
// the reader, placed right after, reads the files over them at once.
TEST(CatalogueInTheMenu, TheFilesAreReadRightAfterTheDefaults) {
    CatalogueGame g;
    write_file(g.file("global judul.ini"), ini_text({{"global.judul1", "Satu - Dua"}}));
    write_file(g.file("bukavideo.ini"), ini_text({{"global.bukavideo3", "3"}}));
    app::add_rooms(*g.game);
    g.game->start();
    // At most 10 frames run, fewer than the 15 of a period, so the values checked below come from
    // a pass at creation and not from a later one.
    for (int i = 0; i < 10 && g.game->room_name() != "room_menu"; ++i) g.frames(1);
    ASSERT_EQ(g.game->room_name(), "room_menu");
    EXPECT_EQ(g.global().get("judul1"), Value("Satu - Dua"));
    EXPECT_EQ(g.global().get("bukavideo3"), Value(3));

    std::vector<std::string> kinds;
    for (Instance* i : g.game->instances()) kinds.push_back(i->kind().name);
    // The comparison below takes four elements from the start, so a shorter list has to end the
    // test here.
    ASSERT_GE(kinds.size(), 4u);
    // The reader must stand second: created before the start values are set, it would have its
    // results overwritten until the next pass.
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 4),
              (std::vector<std::string>{"obj_glbal", "obj_read", "obj_download_algo", "obj_buat_ini"}));
}

} // namespace

namespace {

// An unlocked video slot near the remembered scroll position: its row runs
// its lock test 10 frames after the menu builds it, and must find the
// unlock record already read, not the start value 0.
TEST(CatalogueInTheMenu, AnUnlockedVideoRowNearTheScrollPositionStaysUnlocked) {
    using online_list::ObjPlayV2;
    using online_list::RowState;
    CatalogueGame g;
    write_file(g.file("bukavideo.ini"), ini_text({{"global.bukavideo1", "1"}}));  // song 201
    app::add_rooms(*g.game);
    g.game->start();
    // Set before the frames that lead to the menu, so that the rows are built with song 201 close
    // to the scroll position.
    g.global().set(shared::scrol100, online_list::button_y(201) - 100);
    for (int i = 0; i < 10 && g.game->room_name() != "room_menu"; ++i) g.frames(1);
    ASSERT_EQ(g.game->room_name(), "room_menu");
    // 12 frames take in the lock test at 10 but stay short of the periodic pass at 15, which could
    // otherwise hide a record read too late.
    g.frames(12);
    auto row = [&](int n) -> ObjPlayV2* {
        // A row is known by its kind and its exact y, the value button_y gives for its number;
        // nullptr means that no such row exists.
        for (Instance* i : g.game->instances())
            if (i->is<ObjPlayV2>() && i->y == online_list::button_y(n)) return static_cast<ObjPlayV2*>(i);
        return nullptr;
    };
    ASSERT_TRUE(row(201) && row(205));
    ASSERT_TRUE(row(201));
    ASSERT_TRUE(row(201)->active());
    EXPECT_EQ(row(201)->state(), RowState::NotDownloaded);
    ASSERT_TRUE(row(205));
    // This is the counterpart to song 201: it shows that the lock test has run and does lock a
    // slot without a record.
    EXPECT_EQ(row(205)->state(), RowState::Locked);  // slot 2 is still locked
}

} // namespace
