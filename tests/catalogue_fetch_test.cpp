// The catalogue fetcher on the road: a real loopback server started by the
// test, the real HTTP service, frame by frame.
#include <signal.h>
#include <sys/wait.h>

#include "app/app.h"
#include "catalogue/obj_download_algo.h"
#include "catalogue/obj_read.h"
#include "catalogue_support.h"
#include "platform/draw_list.h"
#include "shell/room_names.h"
#include "shell/shared_values.h"

using namespace catalogue_test;

namespace {

const std::string kCheckTitle = Settings::defaults().check_title;
const char* const kIncoming[] = {"global judul99.ini", "global link algoritma99.ini", "global link99.ini",
                                 "global text99.ini"};
const char* const kLive[] = {"global judul.ini", "global link algoritma.ini", "global link.ini", "global text.ini"};

std::vector<Placement> fetch_room() {
    return {{&kind_of<catalogue::ObjRead>(), 0, 0, {}}, {&kind_of<catalogue::ObjDownloadAlgo>(), 0, 0, {}}};
}

// A small catalogue of the test's own, title 1 given; `missing` names a
// companion file that the server does not serve.
void serve_small(LoopbackServer& s, const std::string& title1, std::string_view missing = {}) {
    auto serve = [&](std::string_view name, std::string body) {
        if (name != missing) s.set_route(url_path(name), Route{200, std::move(body)});
    };
    serve("global judul.ini", ini_text({{"global.judul1", title1}, {"global.judul2", "Kecil - Dua"}}));
    serve("global link algoritma.ini", ini_text({{"global.algo2", "http://x/a2"}}));
    serve("global link.ini", ini_text({{"global.link2", "http://x/s2"}}));
    serve("global text.ini", ini_text({{"global.tex2", "Satu#Dua"}}));
    serve("info.ini", ini_text({{"global.info", "Info baru"}}));
}

// Live files that a failed or refused fetch must leave as they are.
void put_live(const fs::path& folder) {
    for (const char* f : kLive) write_file(folder / f, ini_text({{"global.judul1", "lama"}, {"global.x", f}}));
}
void put_live(CatalogueGame& g) { put_live(g.storage_dir); }
void expect_live_untouched(CatalogueGame& g) {
    for (const char* f : kLive) EXPECT_EQ(read_file(g.file(f)), ini_text({{"global.judul1", "lama"}, {"global.x", f}})) << f;
}

class CatalogueFetch : public ::testing::Test {
protected:
    LoopbackServer server{{}};
    CatalogueGame g{&server};
    bool all_finished(int requests) {
        return g.until([&] { return g.finished() >= requests; });
    }
};

TEST_F(CatalogueFetch, NetworkUpAtStartRequestsInTheCreateEventAndTheFirstStepOnly) {
    serve_sample(server);
    g.game->http().set_network_override(true);
    g.start(fetch_room());
    EXPECT_EQ(g.requests(), 5);
    g.frames(1);
    EXPECT_EQ(g.requests(), 10);
    ASSERT_TRUE(all_finished(10));
    g.frames(60);
    EXPECT_EQ(g.requests(), 10);
    EXPECT_EQ(server.requests(), 10);
    // In the order of the table, into their local names.
    std::vector<std::string> files;
    for (const std::string& l : g.log)
        if (size_t at = l.find(" -> "); l.find(" http get ") != std::string::npos) files.push_back(l.substr(at + 4));
    const std::vector<std::string> once{"global judul99.ini", "global link algoritma99.ini", "global link99.ini",
                                        "global text99.ini", "info99.ini"};
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 5), once);
    EXPECT_EQ(std::vector<std::string>(files.begin() + 5, files.end()), once);
}

TEST_F(CatalogueFetch, NetworkDownUntilFrame100RequestsInThatFramesStep) {
    serve_sample(server);
    g.start(fetch_room());
    g.frames(99);
    EXPECT_EQ(g.requests(), 0);
    g.game->http().set_network_override(true);
    g.frames(1);
    EXPECT_EQ(g.requests(), 5);
    for (const std::string& l : g.log) {
        if (l.find(" http get ") != std::string::npos) {
            EXPECT_EQ(l.rfind("100 ", 0), 0u) << l;
        }
    }
    ASSERT_TRUE(all_finished(5));
    g.frames(60);
    EXPECT_EQ(g.requests(), 5);
}

TEST_F(CatalogueFetch, AGenuineCatalogueIsSwappedInAndReachesTheSharedState) {
    serve_sample(server);
    g.start(fetch_room());
    g.game->http().set_network_override(true);  // one set of files, from the first frame
    // Waits for the five transfers' events, however slow the machine.
    ASSERT_TRUE(all_finished(5));
    EXPECT_EQ(g.count_prefix("http done "), 5);
    // No live file yet: the swap makes all four by renaming, at the latest
    // in the step after the last event.
    g.frames(1);
    for (const char* f : kIncoming) EXPECT_FALSE(g.exists(f)) << f;
    for (const char* f : kLive) EXPECT_TRUE(g.exists(f)) << f;
    // The reader's pass every 15 frames brings them into the shared state.
    g.frames(15);
    EXPECT_EQ(g.global().get(shared::judul_n(1)), Value(kCheckTitle));
    EXPECT_EQ(g.global().get(shared::judul_n(228)), Value("Kota Lama - Lampu Jalan"));
    EXPECT_EQ(g.global().get(shared::link_n(228)), Value(server.url("/song228.ogg?dl=1")));
    EXPECT_EQ(g.global().get(shared::algo_n(228)), Value(server.url("/algoritma228.ini?dl=1")));
    EXPECT_EQ(g.global().get(shared::tex_n(228)).text().rfind("Lampu jalan menyala satu-satu#", 0), 0u);
    EXPECT_EQ(g.global().get(shared::info).text().rfind("Katalog contoh", 0), 0u);
}

TEST_F(CatalogueFetch, AfterASwapTheCheckReadsTheNoTitleWord) {
    serve_small(server, kCheckTitle);
    g.start(fetch_room());
    // One set of files: up from the first frame on.
    g.game->http().set_network_override(true);
    ASSERT_TRUE(all_finished(5));
    g.frames(2);
    for (const char* f : kIncoming) EXPECT_FALSE(g.exists(f)) << f;
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value("link"));
    g.frames(15);
    EXPECT_EQ(g.global().get(shared::judul_n(2)), Value("Kecil - Dua"));
    EXPECT_EQ(g.global().get(shared::tex_n(2)), Value("Satu#Dua"));
}

// Title 1 must be the check title exactly; the other files wait for it.
TEST_F(CatalogueFetch, AnotherTitleOneLeavesTheLiveFilesAloneButInfoIsLive) {
    struct Case {
        const char* name;
        std::string title1;
    } cases[] = {
        {"one letter's case", "Lirik Band - Lagu pertamaku"},
        {"another catalogue", "Band Lain - Lagu Lain"},
    };
    ASSERT_NE(cases[0].title1, kCheckTitle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer s{{}};
        CatalogueGame game(&s);
        serve_small(s, c.title1);
        put_live(game);
        game.game->http().set_network_override(true);
        game.start(fetch_room());
        ASSERT_TRUE(game.until([&] { return game.finished() >= 10; }));
        game.frames(20);
        EXPECT_EQ(game.global().get(shared::tesjaringan), Value(c.title1));
        for (const char* f : kIncoming) EXPECT_TRUE(game.exists(f)) << f;
        expect_live_untouched(game);
        // Not validated: live at once, and read at the next pass.
        EXPECT_EQ(read_file(game.file("info.ini")), ini_text({{"global.info", "Info baru"}}));
        EXPECT_EQ(game.global().get(shared::info), Value("Info baru"));
    }
}

// Each of the three companions of the title file holds the swap while its
// incoming file is missing; when it arrives, one frame swaps all four.
struct Companion {
    const char* name;
    const char* remote;    // the file the server does not serve
    const char* incoming;  // its local name until the swap
};
void PrintTo(const Companion& c, std::ostream* os) { *os << c.name; }

class CatalogueSwapCompanion : public CatalogueFetch, public ::testing::WithParamInterface<Companion> {};

TEST_P(CatalogueSwapCompanion, AMissingOneHoldsTheSwapUntilItArrivesThenAllFourMoveInOneFrame) {
    const Companion& c = GetParam();
    serve_small(server, kCheckTitle, c.remote);
    put_live(g);
    g.game->http().set_network_override(true);
    g.start(fetch_room());
    ASSERT_TRUE(all_finished(10));
    g.frames(20);
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value(kCheckTitle));
    EXPECT_FALSE(g.exists(c.incoming));
    expect_live_untouched(g);

    // It arrives later (in this run or a later one): one frame swaps all four.
    const std::string late = ini_text({{"global.late", "Datang#Kemudian"}});
    write_file(g.file(c.incoming), late);
    g.frames(1);
    for (const char* f : kIncoming) EXPECT_FALSE(g.exists(f)) << f;
    EXPECT_EQ(read_file(g.file("global judul.ini")), ini_text({{"global.judul1", kCheckTitle}, {"global.judul2", "Kecil - Dua"}}));
    auto served = [&](const char* remote, const std::string& text) { return remote == std::string(c.remote) ? late : text; };
    EXPECT_EQ(read_file(g.file("global text.ini")), served("global text.ini", ini_text({{"global.tex2", "Satu#Dua"}})));
    EXPECT_EQ(read_file(g.file("global link.ini")), served("global link.ini", ini_text({{"global.link2", "http://x/s2"}})));
    EXPECT_EQ(read_file(g.file("global link algoritma.ini")),
              served("global link algoritma.ini", ini_text({{"global.algo2", "http://x/a2"}})));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueSwapCompanion,
                         ::testing::Values(Companion{"TextFile", "global text.ini", "global text99.ini"},
                                           Companion{"LinkFile", "global link.ini", "global link99.ini"},
                                           Companion{"TimingLinkFile", "global link algoritma.ini",
                                                     "global link algoritma99.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused or cut download leaves no incoming file, no temporary file,
// and no live file changed.
TEST_F(CatalogueFetch, A404OrACutConnectionLeavesNoFileAndTheLiveOnesAlone) {
    const std::string title = ini_text({{"global.judul1", kCheckTitle}});
    server.set_route(url_path("global judul.ini"), Route{200, title + std::string(4000, ';'), "", 600});
    server.set_route(url_path("global link algoritma.ini"), Route{404, "not here"});
    server.set_route(url_path("global link.ini"), Route{200, std::string(5000, 'x'), "", 10});
    server.set_route(url_path("global text.ini"), Route{500, "broken"});
    server.set_route(url_path("info.ini"), Route{200, std::string(3000, 'y'), "", 100});
    put_live(g);
    write_file(g.file("info.ini"), "[global]\nglobal.info=\"lama\"\n");
    g.game->http().set_network_override(true);
    g.start(fetch_room());
    ASSERT_TRUE(all_finished(10));
    EXPECT_EQ(g.count_prefix("http failed "), 10);
    g.frames(20);
    std::vector<std::string> live(std::begin(kLive), std::end(kLive));
    live.push_back("info.ini");
    std::sort(live.begin(), live.end());
    EXPECT_EQ(g.listing(), live);
    expect_live_untouched(g);
    EXPECT_EQ(read_file(g.file("info.ini")), "[global]\nglobal.info=\"lama\"\n");
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value("link"));
}

} // namespace

namespace {

// Files an earlier visit left under the incoming names (a late second set,
// a refused title file) are gone once this visit asks: a swap takes only
// what its own requests brought.
TEST_F(CatalogueFetch, IncomingFilesOfAnEarlierVisitAreNotSwappedInBesideThisVisitsFiles) {
    serve_small(server, kCheckTitle);
    server.set_route(url_path("global link.ini"), Route{404, "not here"});
    put_live(g);
    write_file(g.file("global link99.ini"), ini_text({{"global.link2", "http://lama/s2"}}));
    write_file(g.file("global judul99.ini"), ini_text({{"global.judul1", "Band Lain - Lagu Lain"}}));
    g.game->http().set_network_override(true);
    g.start(fetch_room());
    EXPECT_FALSE(g.exists("global link99.ini"));
    ASSERT_TRUE(all_finished(10));
    g.frames(20);
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value(kCheckTitle));
    EXPECT_FALSE(g.exists("global link99.ini"));
    expect_live_untouched(g);
}

// Stands for the network: records the requests; the test lays their files down itself.
class RequestsByHand final : public Http {
public:
    std::vector<std::string> files;
    void set_sink(EventSink*) override {}
    double get_file(const std::string&, std::string_view file, HttpKind) override {
        files.emplace_back(file);
        return static_cast<double>(files.size());
    }
    void poll() override {}
    bool network_connected(std::string_view) const override { return true; }
    void set_network_override(std::optional<bool>) override {}
};

// This visit's two requests both count: files of the first set that lie
// there when the repeat request goes out are kept.
TEST(CatalogueSwap, TheRepeatRequestKeepsWhatTheFirstSetBrought) {
    CatalogueGame g;
    put_live(g);
    g.game->services().http = std::make_unique<RequestsByHand>();
    g.start(fetch_room());
    write_file(g.file("global judul99.ini"), ini_text({{"global.judul1", kCheckTitle}}));
    write_file(g.file("global link99.ini"), ini_text({{"global.link2", "http://x/s2"}}));
    write_file(g.file("global text99.ini"), ini_text({{"global.tex2", "Satu#Dua"}}));
    g.frames(1);  // the repeat request
    EXPECT_EQ(static_cast<RequestsByHand&>(g.game->http()).files.size(), 10u);
    for (const char* f : {"global judul99.ini", "global link99.ini", "global text99.ini"}) EXPECT_TRUE(g.exists(f)) << f;
    expect_live_untouched(g);
    write_file(g.file("global link algoritma99.ini"), ini_text({{"global.algo2", "http://x/a2"}}));
    g.frames(1);
    for (const char* f : kIncoming) EXPECT_FALSE(g.exists(f)) << f;
    EXPECT_EQ(read_file(g.file("global link.ini")), ini_text({{"global.link2", "http://x/s2"}}));
}

// A companion that the INI reader takes nothing from would set every value
// of its file to the default: it holds the swap as a missing one does.
TEST_F(CatalogueFetch, ACompanionHoldingNoCatalogueTextHoldsTheSwapAsAMissingOneDoes) {
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"html page", "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n<body>File not found</body></html>\n"},
        {"empty", ""},
        {"another section", "[judul]\nglobal.tex2=\"A - B\"\n"},
        {"section without keys", "[global]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer s{{}};
        CatalogueGame game(&s);
        serve_small(s, kCheckTitle);
        s.set_route(url_path("global text.ini"), Route{200, c.body});
        put_live(game);
        game.game->http().set_network_override(true);
        game.start(fetch_room());
        ASSERT_TRUE(game.until([&] { return game.finished() >= 10; }));
        game.frames(20);
        EXPECT_EQ(game.global().get(shared::tesjaringan), Value(kCheckTitle));
        for (const char* f : kIncoming) EXPECT_TRUE(game.exists(f)) << f;
        expect_live_untouched(game);

        // A genuine one replaces it later: all four move in that frame.
        write_file(game.file("global text99.ini"), ini_text({{"global.tex2", "Datang#Kemudian"}}));
        game.frames(1);
        for (const char* f : kIncoming) EXPECT_FALSE(game.exists(f)) << f;
        EXPECT_EQ(read_file(game.file("global text.ini")), ini_text({{"global.tex2", "Datang#Kemudian"}}));
        EXPECT_EQ(read_file(game.file("global link.ini")), ini_text({{"global.link2", "http://x/s2"}}));
    }
}

// Incoming files of the test's own, all passing.
void put_incoming(const fs::path& folder) {
    write_file(folder / "global judul99.ini", ini_text({{"global.judul1", kCheckTitle}}));
    write_file(folder / "global link algoritma99.ini", ini_text({{"global.algo2", "http://x/a2"}}));
    write_file(folder / "global link99.ini", ini_text({{"global.link2", "http://x/s2"}}));
    write_file(folder / "global text99.ini", ini_text({{"global.tex2", "Satu#Dua"}}));
}
void put_incoming(CatalogueGame& g) { put_incoming(g.storage_dir); }

// With no delete before it, a live file is never missing: not between the
// delete and the rename, not after a kill there, not when another instance
// on the same folder deletes what this one has just renamed into place.
TEST(CatalogueSwap, EachLiveFileIsReplacedByOneRenameWithNoDeleteBeforeIt) {
    CatalogueGame g;
    put_live(g);
    put_incoming(g);
    g.start(fetch_room());
    FolderWatch watch(g.storage_dir);
    ASSERT_TRUE(watch.ok());
    g.frames(1);
    std::vector<std::string> moved_in;
    for (const FolderWatch::Seen& s : watch.take()) {
        // The catalogue's files; the swap's note of its own comes and goes beside them.
        auto among = [&](const auto& names) { return std::ranges::find(names, s.name) != std::end(names); };
        if (!among(kLive) && !among(kIncoming)) continue;
        EXPECT_FALSE(s.mask & IN_DELETE) << s.name << " deleted";
        if (s.mask & IN_MOVED_TO) moved_in.push_back(s.name);
    }
    EXPECT_EQ(moved_in, std::vector<std::string>(std::begin(kLive), std::end(kLive)));
    for (const char* f : kIncoming) EXPECT_FALSE(g.exists(f)) << f;
    EXPECT_EQ(read_file(g.file("global text.ini")), ini_text({{"global.tex2", "Satu#Dua"}}));
}

TEST(CatalogueSwap, AFailedRenameLeavesItsLiveFileAndIsLoggedAsAFailure) {
    CatalogueGame g;
    put_live(g);
    put_incoming(g);
    // What stands at the live name cannot be replaced by a file.
    fs::remove(g.file("global link.ini"));
    fs::create_directories(g.file("global link.ini") / "x");
    g.start(fetch_room());
    g.frames(1);
    EXPECT_TRUE(fs::is_directory(g.file("global link.ini") / "x"));
    EXPECT_TRUE(g.exists("global link99.ini"));
    EXPECT_EQ(read_file(g.file("global text.ini")), ini_text({{"global.tex2", "Satu#Dua"}}));
    EXPECT_EQ(read_file(g.file("global judul.ini")), ini_text({{"global.judul1", kCheckTitle}}));
    EXPECT_EQ(g.count_prefix("storage failed global link99.ini -> global link.ini: "), 1);
    EXPECT_TRUE(Game::is_failure("storage failed"));  // printed where failures are printed
    g.frames(5);  // the swap is not tried again: the title file has moved in
    EXPECT_EQ(g.count_prefix("storage failed "), 1);
}

// A refused incoming title file that lies there is read once, not at every frame.
TEST(CatalogueSwap, ARefusedIncomingTitleFileIsReadOnceWhileItIsUnchanged) {
    CatalogueGame g;
    write_file(g.file("global judul99.ini"), ini_text({{"global.judul1", "Band Lain - Lagu Lain"}}));
    FolderWatch watch(g.storage_dir);
    ASSERT_TRUE(watch.ok());
    g.start(fetch_room());
    // Frame by frame: the kernel folds repeats of one event that lie unread.
    auto opens_in_frames = [&](int n) {
        int opens = 0;
        for (int i = 0; i < n; ++i) {
            g.frames(1);
            opens += watch.count(IN_OPEN, "global judul99.ini");
        }
        return opens;
    };
    EXPECT_EQ(opens_in_frames(30), 1);
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value("Band Lain - Lagu Lain"));

    // Another file in its place is read at the next frame.
    write_file(g.file("global judul99.ini"), ini_text({{"global.judul1", "Band Baru - Lagu Yang Baru"}}));
    watch.take();
    EXPECT_EQ(opens_in_frames(30), 1);
    EXPECT_EQ(g.global().get(shared::tesjaringan), Value("Band Baru - Lagu Yang Baru"));
}

// A storage whose program is killed at its nth rename, before it is made.
class KilledAtRename final : public Storage {
public:
    KilledAtRename(const fs::path& folder, int n) : Storage(folder), left_(n) {}
    bool rename(std::string_view from, std::string_view to) override {
        if (--left_ == 0) ::raise(SIGKILL);
        return Storage::rename(from, to);
    }

private:
    int left_;
};

// A kill between the swap's renames, and then a start: the start completes
// the swap before the first read pass, so the live set is never mixed. A
// swap that ran whole leaves nothing for a start to do: an incoming file
// that arrives after it (here one refused) stays where it is.
TEST(CatalogueSwap, AKillBeforeAnyOfTheSwapsRenamesIsCompletedAtTheNextStart) {
    constexpr int kNotKilled = 5;  // the swap makes four renames
    for (int kill_at = 1; kill_at <= kNotKilled; ++kill_at) {
        const bool killed = kill_at < kNotKilled;
        SCOPED_TRACE(killed ? "killed before rename " + std::to_string(kill_at) : "not killed");
        std::string tmpl = (fs::temp_directory_path() / "lirik-swap-kill-XXXXXX").string();
        const fs::path dir = mkdtemp(tmpl.data()), storage = dir / "storage", settings = dir / "settings.ini";
        fs::create_directories(storage);
        write_file(settings, "");
        put_live(storage);
        put_incoming(storage);
        // The program that swaps, in a child process of its own, killed at that rename.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Services s = app::headless_services(storage, settings);
            s.storage = std::make_shared<KilledAtRename>(storage, kill_at);
            Game game(std::move(s));
            game.http().set_network_override(false);
            RoomDef r;
            r.name = "test_room";
            r.instances = fetch_room();
            game.add_room(std::move(r));
            game.start();
            game.run_frame(FrameInput{});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            EXPECT_EQ(read_file(storage / "global judul.ini") == ini_text({{"global.judul1", kCheckTitle}}), kill_at > 1);
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            write_file(storage / "global judul99.ini", ini_text({{"global.judul1", "Band Lain - Lagu Lain"}}));
        }

        {
            Game game(app::headless_services(storage, settings));
            int finished = 0;
            game.on_log = [&](std::string_view line) { finished += line.find(" catalogue swap ") != line.npos; };
            game.http().set_network_override(false);
            app::add_rooms(game);
            game.start();
            for (int i = 0; i < 1000 && game.room_name() != rooms::kMenu; ++i) game.run_frame(FrameInput{});
            ASSERT_EQ(game.room_name(), rooms::kMenu);
            // The reader's first pass, at the menu's creation, read the new set whole.
            EXPECT_EQ(game.global().get(shared::judul_n(1)), Value(kCheckTitle));
            EXPECT_EQ(game.global().get(shared::algo_n(2)), Value("http://x/a2"));
            EXPECT_EQ(game.global().get(shared::link_n(2)), Value("http://x/s2"));
            EXPECT_EQ(game.global().get(shared::tex_n(2)), Value("Satu#Dua"));
            EXPECT_EQ(read_file(storage / "global text.ini"), ini_text({{"global.tex2", "Satu#Dua"}}));
            EXPECT_EQ(finished, killed ? 1 : 0);
        }
        // Nothing left over beside the live set.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(storage)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected{"global judul.ini", "global link algoritma.ini", "global link.ini",
                                          "global text.ini"};
        if (!killed) expected.insert(expected.begin() + 1, "global judul99.ini");
        EXPECT_EQ(names, expected);
        fs::remove_all(dir);
    }
}

} // namespace

namespace {

const std::string kHtmlPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Files - Error</title></head>\n"
    "<body>Error (429)</body></html>\n";

// Whoever runs the catalogue learns why a fetched file was not taken: one
// line for each file that arrives and is refused, naming it and why, on
// the desktop's stderr like every failure; the live catalogue stays.
TEST_F(CatalogueFetch, EachRefusedIncomingFileIsLoggedOnceWithItsNameAndReason) {
    std::string blob = "\x1f\x8b\x08";
    for (int i = 0; i < 3000; ++i) blob += static_cast<char>(1 + (i * 37 + 11) % 255);
    std::string tiny_keys = ini_text({{"global.judul1", kCheckTitle}});
    for (int i = 0; i < 4096; ++i) tiny_keys += "k" + std::to_string(i) + "=1\n";
    struct Case {
        const char* name;
        const char* remote;  // the file served with this body
        std::string body;
        std::string line;  // the start of its one log line
    } cases[] = {
        {"title file: an HTML page", "global judul.ini", kHtmlPage, "global judul99.ini: is an HTML page"},
        {"title file: empty", "global judul.ini", "", "global judul99.ini: is empty"},
        {"title file: a blob", "global judul.ini", blob, "global judul99.ini: holds no key in section \"global\""},
        {"title file: NUL bytes", "global judul.ini", std::string(2048, '\0'), "global judul99.ini: holds NUL bytes"},
        {"title file: another title 1", "global judul.ini", ini_text({{"global.judul1", "Band Lain - Lagu\x1b[2J"}}),
         "global judul99.ini: title 1 is \"Band Lain - Lagu\\x1b[2J\", not the check title \"" + kCheckTitle + "\""},
        {"title file: no title 1", "global judul.ini", ini_text({{"global.judul2", "Kecil - Dua"}}),
         "global judul99.ini: has no title 1"},
        {"title file: 4,097 keys", "global judul.ini", tiny_keys, "global judul99.ini: holds more than 4096 keys"},
        {"lyric file: an HTML page", "global text.ini", kHtmlPage, "global text99.ini: is an HTML page"},
        {"audio-link file: empty", "global link.ini", "", "global link99.ini: is empty"},
        {"timing-link file: NUL bytes", "global link algoritma.ini", std::string(100, '\0'),
         "global link algoritma99.ini: holds NUL bytes"},
    };
    EXPECT_TRUE(Game::is_failure("catalogue refused"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer s{{}};
        CatalogueGame game(&s);
        serve_small(s, kCheckTitle);
        s.set_route(url_path(c.remote), Route{200, c.body});
        put_live(game);
        game.start(fetch_room());
        game.game->http().set_network_override(true);  // one set of files
        ASSERT_TRUE(game.until([&] { return game.finished() >= 5; }));
        game.frames(45);
        auto refusals = [&] {
            std::vector<std::string> lines;
            for (const std::string& l : game.log)
                if (size_t at = l.find(" catalogue refused "); at != std::string::npos) lines.push_back(l.substr(at + 19));
            return lines;
        };
        std::vector<std::string> lines = refusals();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(game.log);
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        expect_live_untouched(game);
        for (const char* f : kIncoming) EXPECT_TRUE(game.exists(f)) << f;

        // The same file once more, as the next fetch would bring it: one line more.
        const fs::path incoming = game.file(lines[0].substr(0, lines[0].find(':')));
        fs::remove(incoming);
        write_file(incoming, c.body);
        game.frames(30);
        EXPECT_EQ(refusals().size(), 2u);
        expect_live_untouched(game);
    }
}

// Offline nothing clears the incoming files: a refused one that lies there
// is said once, not again at each visit of the room the fetcher stands in;
// another file arriving under its name is said again.
TEST(CatalogueSwap, ARefusedFileLyingThereIsLoggedOncePerArrivalWhateverTheVisits) {
    const struct {
        const char* name;
        std::string_view file;
        std::string body;
    } cases[] = {
        {"title file of another catalogue", "global judul99.ini", ini_text({{"global.judul1", "Band Lain - Lagu Lain"}})},
        {"companion that is an HTML page", "global text99.ini", kHtmlPage},
        {"info file that is an HTML page", "info99.ini", kHtmlPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueGame g;  // no network: nothing is fetched, nothing cleared
        if (c.file == "global text99.ini") put_incoming(g);
        write_file(g.file(c.file), c.body);
        RoomDef fetcher, away;
        fetcher.name = "test_room";
        fetcher.instances = fetch_room();
        away.name = "away";
        g.game->add_room(std::move(fetcher));
        g.game->add_room(std::move(away));
        g.game->start();
        const std::string line = "catalogue refused " + std::string(c.file) + ": ";
        auto visits = [&](int n) {
            for (int i = 0; i < n; ++i) {
                g.frames(5);
                g.game->goto_room("away");
                g.frames(2);
                g.game->goto_room("test_room");
            }
            g.frames(5);
        };
        visits(3);
        EXPECT_EQ(g.count_prefix(line), 1) << ::testing::PrintToString(g.log);
        EXPECT_TRUE(g.exists(c.file));

        // Another file in its place (one byte longer, so no stamp can match).
        fs::remove(g.file(c.file));
        write_file(g.file(c.file), c.body + "\n");
        visits(3);
        EXPECT_EQ(g.count_prefix(line), 2) << ::testing::PrintToString(g.log);
    }
}

// An error page in place of the info file would blank the waiting screen's
// info text: it is refused as a companion is, and the live one stays.
TEST(CatalogueInfo, AnHtmlPageAsInfoLeavesTheLiveInfoAndTheWaitingScreensText) {
    LoopbackServer server{{}};
    serve_sample(server);
    server.set_route(url_path("info.ini"), Route{200, kHtmlPage});
    CatalogueGame g(&server);
    const std::string live = ini_text({{"global.info", "Info lama#Baris kedua"}});
    write_file(g.file("info.ini"), live);
    app::add_rooms(*g.game);
    g.game->start();
    ASSERT_TRUE(g.until([&] { return g.game->room_name() == rooms::kMenu; }));
    g.game->http().set_network_override(true);  // one set of files, from the menu's first step
    ASSERT_TRUE(g.until([&] { return g.finished() >= 5; }));
    g.frames(45);
    // The rest of the catalogue came in.
    EXPECT_EQ(g.global().get(shared::judul_n(1)), Value(kCheckTitle));
    EXPECT_EQ(read_file(g.file("info.ini")), live);
    EXPECT_EQ(g.global().get(shared::info), Value("Info lama#Baris kedua"));
    EXPECT_EQ(g.count_prefix("catalogue refused info99.ini: is an HTML page"), 1) << ::testing::PrintToString(g.log);

    g.game->goto_room(rooms::kLoadAds);
    g.frames(2);
    std::vector<std::string> texts;
    for (const DrawItem& it : g.game->draw_list().items)
        if (it.kind == DrawItem::Kind::Text) texts.push_back(it.text);
    EXPECT_EQ(g.game->room_name(), rooms::kLoadAds);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Info lama"), texts.end()) << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Baris kedua"), texts.end()) << ::testing::PrintToString(texts);
}

} // namespace
