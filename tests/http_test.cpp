// Downloads from a loopback server that the test runs itself.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "loopback_server.h"
#include "platform/game.h"
#include "platform/http_curl.h"
#include "platform/storage.h"
#include "recording_sink.h"

namespace fs = std::filesystem;
using namespace lirik;
using lirik::testing::LoopbackServer;
using lirik::testing::RecordingSink;
using lirik::testing::Route;

namespace {

// The seed is fixed, so each call draws the same sequence: a failure repeats with the same bytes,
// and a shorter string is the start of a longer one. Each draw gives one char, its low eight bits.
std::string random_bytes(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a match with non-empty contents also shows that the file exists.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Built once, on first use, and shared by the routes and the checks: 3 << 20 = 3145728 bytes,
// three times what "/cut" sends before it drops the connection.
const std::string& body() {
    static const std::string b = random_bytes(3u << 20);
    return b;
}

// Gives each test a new folder, a client writing into it, a server to fetch from and a sink that
// records what the client reports. Requests report through poll(), so a test asks for its files,
// calls finish(), then looks at the events and the folder.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so it needs a string it may change.
        std::string tmpl = (fs::temp_directory_path() / "lirik-http-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        storage = std::make_shared<Storage>(dir);
        http = std::make_unique<HttpCurl>(storage);
        // The client is given the address of a fixture member, so it has to end before the sink
        // does.
        http->set_sink(&sink);
    }
    void TearDown() override {
        // First the client, then its folder: the worker must not be writing while the folder is
        // removed. It also has to go here because members end in reverse order, which would take
        // the sink before the client.
        http.reset();
        fs::remove_all(dir);
    }
    // Polls as the frame loop does until every request has reported (bounded).
    void finish() {
        // 2000 turns of 5 ms allow at least 10 s. A request still pending after that fails the
        // check below instead of hanging the test run.
        for (int i = 0; i < 2000 && http->pending() > 0; ++i) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(http->pending(), 0u);
    }
    // In these tests status 1 is progress, 0 completion and -1 failure. The pointers lead into
    // sink.events, so call this after finish(): a later event or a clear() may leave them
    // dangling.
    std::vector<const AsyncEvent*> events_of(double id, int status) const {
        std::vector<const AsyncEvent*> out;
        for (const AsyncEvent& e : sink.events)
            if (e["id"].real() == id && e["status"].real() == status) out.push_back(&e);
        return out;
    }
    // Nothing but the given files in the folder (no temporary file left).
    std::vector<std::string> listing() const {
        // Dot names are listed too, which is how a leftover temporary file shows up. A directory
        // is read in no set order, so the names are sorted to compare with a literal list.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The fields go by position: status, body, redirect target, bytes to send before stopping, and
    // whether to hold the connection open, silent, from then on. So "/cut" sends 1 MiB of its 3
    // MiB and drops the connection, while "/stall_after_bytes" sends 1000 bytes and goes quiet.
    LoopbackServer server{{
        {"/file", Route{200, body()}},
        {"/missing", Route{404, "no"}},
        {"/error", Route{500, "broken"}},
        {"/cut", Route{200, body(), "", 1 << 20}},
        {"/redirect", Route{302, "", "/file?dl=1"}},
        {"/tofile", Route{302, "", "file:///etc/hostname"}},
        {"/stall", Route{200, body(), "", 0, true}},
        {"/stall_after_bytes", Route{200, body(), "", 1000, true}},
    }};
    fs::path dir;
    std::shared_ptr<Storage> storage;
    std::unique_ptr<HttpCurl> http;
    RecordingSink sink;
};

} // namespace

TEST_F(HttpTest, AWholeFileArrivesWithProgressInOrderAndOneCompletion) {
    double id = http->get_file(server.url("/file?dl=1"), "song7.ogg", HttpKind::Song);
    EXPECT_GT(id, 0);
    finish();

    // Progress events plus one final event make up the whole record, so an event with another id
    // or status would break the count.
    ASSERT_EQ(sink.events.size(), events_of(id, 1).size() + 1);
    auto progress = events_of(id, 1);
    ASSERT_FALSE(progress.empty());
    double last = 0;
    for (const AsyncEvent* e : progress) {
        EXPECT_EQ(e->type, AsyncEvent::Type::Http);
        EXPECT_EQ((*e)["contentLength"].real(), double(body().size()));
        // Strictly greater, starting from 0: the first progress event already carries bytes, and
        // no event repeats the count before it.
        EXPECT_GT((*e)["sizeDownloaded"].real(), last);
        last = (*e)["sizeDownloaded"].real();
    }
    EXPECT_EQ(last, double(body().size()));
    ASSERT_EQ(events_of(id, 0).size(), 1u);
    EXPECT_EQ(&sink.events.back(), events_of(id, 0)[0]);  // completion comes last
    EXPECT_EQ(read_file(storage->path_of("song7.ogg")), body());
    EXPECT_EQ(listing(), std::vector<std::string>{"song7.ogg"});
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"http get " + server.url("/file?dl=1") + " -> song7.ogg",
                                                    "http done song7.ogg"}));
}

TEST_F(HttpTest, RedirectsAreFollowedAndAnOldFileIsReplacedWhole) {
    // The unnamed stream closes at the end of the statement, so "old" is on disk before the
    // download starts.
    std::ofstream(storage->path_of("global judul99.ini")) << "old";
    double id = http->get_file(server.url("/redirect"), "global judul99.ini", HttpKind::Ini);
    finish();
    ASSERT_EQ(events_of(id, 0).size(), 1u);
    EXPECT_EQ(read_file(storage->path_of("global judul99.ini")), body());
}

TEST_F(HttpTest, OverlappingDownloadsOfOneFileEachCompleteWhole) {
    // Both requests run at once towards one name. Sharing a temporary file would mix their writes
    // or let one move the file away from the other, so each needs its own. The contents are the
    // same, so it does not matter which lands last.
    double a = http->get_file(server.url("/file"), "info.ini", HttpKind::Ini);
    double b = http->get_file(server.url("/file"), "info.ini", HttpKind::Ini);
    EXPECT_NE(a, b);
    finish();
    EXPECT_EQ(events_of(a, 0).size(), 1u);
    EXPECT_EQ(events_of(b, 0).size(), 1u);
    EXPECT_EQ(read_file(storage->path_of("info.ini")), body());
    EXPECT_EQ(listing(), std::vector<std::string>{"info.ini"});
}

// Covers links and names that are not acceptable, error answers, a broken transfer and a refused
// connection. All of them report alike: get_file() still returns an id, and the failure arrives as
// an event with that id.
TEST_F(HttpTest, FailuresSendOneStatusMinusOneAndLeaveTheTargetAlone) {
    struct Case {
        const char* name;
        std::string url;
        std::string file;
    } cases[] = {
        {"404", server.url("/missing"), "song1.ogg"},
        {"500", server.url("/error"), "song1.ogg"},
        {"connection cut mid-way", server.url("/cut"), "song1.ogg"},
        {"file:// link", "file:///etc/hostname", "song1.ogg"},
        {"redirect to file://", server.url("/tofile"), "song1.ogg"},
        {"other scheme", "ftp://127.0.0.1/song.ogg", "song1.ogg"},
        {"placeholder link", "link", "song1.ogg"},
        {"file name outside the folder", server.url("/file"), "../song1.ogg"},
        {"nothing listening", "http://127.0.0.1:1/file", "song1.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a file left by one cannot hide or cause a
        // failure in the next. The client stays the same throughout.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Cleared before the request, because get_file() itself adds a line to the log.
        sink.events.clear();
        sink.lines.clear();
        double id = http->get_file(c.url, c.file, HttpKind::Song);
        finish();
        ASSERT_EQ(events_of(id, -1).size(), 1u);
        // Progress may come first, as it can with "/cut", but nothing follows the failure.
        EXPECT_EQ(&sink.events.back(), events_of(id, -1)[0]);
        EXPECT_TRUE(events_of(id, 0).empty());
        EXPECT_TRUE(listing().empty());
        // "../song1.ogg" would land here, one level above the folder, where listing() does not
        // look.
        EXPECT_FALSE(fs::exists(dir.parent_path() / "song1.ogg"));
        // The failure names its link and a reason.
        EXPECT_TRUE(sink.lines.back().starts_with("http failed " + c.file + " (" + c.url + "): ")) << sink.lines.back();
        EXPECT_GT(sink.lines.back().size(), ("http failed " + c.file + " (" + c.url + "): ").size());
    }
    // An existing file stays as it was.
    std::ofstream(storage->path_of("song1.ogg")) << "old";
    // 1 MiB arrives before the cut, so a client that wrote straight into the target would already
    // have destroyed "old".
    http->get_file(server.url("/cut"), "song1.ogg", HttpKind::Song);
    finish();
    EXPECT_EQ(read_file(storage->path_of("song1.ogg")), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"song1.ogg"});
}

// The worker leaves a finished file under its temporary name; poll() puts
// it in place as it posts the final event, so files change only between
// frames, never while a frame reads them.
TEST_F(HttpTest, AFinishedFileTakesItsPlaceOnlyAsPollDeliversItsEvent) {
    const fs::path target = storage->path_of("global judul99.ini");
    std::ofstream(target) << "old";
    double id = http->get_file(server.url("/file"), "global judul99.ini", HttpKind::Ini);
    // True once a dot file has the full 3145728 bytes. A file may vanish between the listing and
    // the size query; with an error code, file_size then returns its error value, which does not
    // equal the body's size, instead of throwing.
    auto whole_temporary = [&] {
        std::error_code ec;
        for (const std::string& n : listing())
            if (n.front() == '.' && fs::file_size(dir / n, ec) == body().size()) return true;
        return false;
    };
    // Waits without calling poll(), since poll() would move the file and end the very state this
    // test looks at.
    for (int i = 0; i < 2000 && !whole_temporary(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(whole_temporary());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the worker is long done with it
    EXPECT_EQ(read_file(target), "old");
    finish();
    ASSERT_EQ(events_of(id, 0).size(), 1u);
    EXPECT_EQ(read_file(target), body());
    EXPECT_EQ(listing(), std::vector<std::string>{"global judul99.ini"});
}

TEST_F(HttpTest, AFileThatCannotTakeItsPlaceFailsWithItsReasonAndLeavesNoTemporaryFile) {
    // A directory holds the target name, so the download itself succeeds and the final move fails:
    // a file cannot be renamed over a directory. The inner "x" shows afterwards that the directory
    // was left as it was.
    fs::create_directories(storage->path_of("song1.ogg") / "x");
    double id = http->get_file(server.url("/file"), "song1.ogg", HttpKind::Song);
    finish();
    EXPECT_EQ(events_of(id, -1).size(), 1u);
    EXPECT_TRUE(events_of(id, 0).empty());
    EXPECT_TRUE(fs::is_directory(storage->path_of("song1.ogg") / "x"));
    EXPECT_EQ(listing(), std::vector<std::string>{"song1.ogg"});
    // The last part is the system's own text for the error, passed on in the log line.
    EXPECT_EQ(sink.lines.back(), "http failed song1.ogg (" + server.url("/file") + "): not moved into place: Is a directory");
}

TEST_F(HttpTest, AStalledTransferFails) {
    // The stall limit shortened from 30 s so the test stays short.
    http = std::make_unique<HttpCurl>(storage, HttpOptions{1, 30});
    http->set_sink(&sink);
    double id = http->get_file(server.url("/stall"), "song2.ogg", HttpKind::Song);
    finish();
    EXPECT_EQ(events_of(id, -1).size(), 1u);
    EXPECT_TRUE(listing().empty());
}

TEST_F(HttpTest, AStallFailsAtItsLimitAfterBytesHaveArrived) {
    // Each limit on a client of its own, all at once, so the test lasts as long as the longest.
    const long limits[] = {1, 2, 3};
    // Three limits, not one, show that the time to failure follows the setting.
    struct Run {
        std::unique_ptr<HttpCurl> http;
        RecordingSink sink;
        // Negative means still running; otherwise the seconds from t0 to the first tick that saw
        // no request pending.
        double seconds = -1;
    } runs[std::size(limits)];
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < std::size(limits); ++i) {
        runs[i].http = std::make_unique<HttpCurl>(storage, HttpOptions{limits[i], 30});
        runs[i].http->set_sink(&runs[i].sink);
        runs[i].http->get_file(server.url("/stall_after_bytes"), "song" + std::to_string(i + 3) + ".ogg",
                               HttpKind::Song);
    }
    for (int tick = 0; tick < 2000; ++tick) {
        bool all = true;
        for (Run& r : runs) {
            // All clients are polled in one loop, so each end is noticed within about one 5 ms
            // tick. Calling a blocking wait for one client after another would add the first one's
            // time to the others' figures.
            r.http->poll();
            if (r.seconds < 0 && r.http->pending() == 0)
                r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            all = all && r.seconds >= 0;
        }
        if (all) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (size_t i = 0; i < std::size(limits); ++i) {
        SCOPED_TRACE(limits[i]);
        ASSERT_FALSE(runs[i].sink.events.empty());
        EXPECT_EQ(runs[i].sink.events.back()["status"].real(), -1);
        EXPECT_EQ(runs[i].sink.events.front()["sizeDownloaded"].real(), 1000);  // bytes did arrive first
        // With a limit of 2, the failure has to come between 1.95 s and 2.75 s after the start.
        // The small allowance below covers timer rounding.
        EXPECT_GE(runs[i].seconds, limits[i] - 0.05);
        EXPECT_LT(runs[i].seconds, limits[i] + 0.75);  // not seconds late
    }
    // The clients end before the folder is checked, and before the sinks they point to, which each
    // Run would otherwise destroy first.
    for (Run& r : runs) r.http.reset();
    EXPECT_TRUE(listing().empty());
}

// A file may be 16 MiB as an INI file (a catalogue file, a timing table)
// and 256 MiB as a song: a longer stated length fails before any byte is
// kept, a body with no length fails where it passes the limit.
TEST_F(HttpTest, AFileLongerThanItsKindAllowsFailsAndLeavesNothing) {
    constexpr long long MiB = 1 << 20;
    // 16777217 bytes, one more than an INI file may have. Without its last byte it is the largest
    // INI file that passes.
    const std::string big = random_bytes(16 * MiB + 1);
    // The pairs sit on both sides of each limit. One byte over, the stated length alone must end
    // the transfer, as the server sends 1000 bytes and then holds the connection. Exactly at the
    // limit the transfer is let in, so bytes arrive, and it fails later because the body stops
    // short.
    struct Case {
        const char* name;
        HttpKind kind;
        long long length;  // stated, or none
        std::string body;
        bool stall;  // the server then holds the connection, silent
        int status;
        bool bytes_kept;  // a progress event with bytes came first
    } cases[] = {
        {"INI stating 16 MiB + 1", HttpKind::Ini, 16 * MiB + 1, body().substr(0, 1000), true, -1, false},
        {"song stating 256 MiB + 1", HttpKind::Song, 256 * MiB + 1, body().substr(0, 1000), true, -1, false},
        {"INI stating 16 MiB, cut short", HttpKind::Ini, 16 * MiB, body().substr(0, 1000), false, -1, true},
        {"song stating 256 MiB, cut short", HttpKind::Song, 256 * MiB, body().substr(0, 1000), false, -1, true},
        {"INI of 16 MiB, no length", HttpKind::Ini, Route::kNoLength, big.substr(0, 16 * MiB), false, 0, true},
        {"INI of 16 MiB + 1, no length", HttpKind::Ini, Route::kNoLength, big, false, -1, true},
        {"song of 16 MiB + 1, no length", HttpKind::Song, Route::kNoLength, big, false, 0, true},
    };
    std::vector<double> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // -1 sends the whole given body. The length the server states is set apart from it on the
        // next line, so 1000 bytes can go out under a stated 256 MiB.
        Route r{200, cases[i].body, "", -1, cases[i].stall};
        r.length = cases[i].length;
        server.set_route("/sized" + std::to_string(i), r);
        ids.push_back(http->get_file(server.url("/sized" + std::to_string(i)), "file" + std::to_string(i) + ".ogg",
                                     cases[i].kind));
    }
    auto t0 = std::chrono::steady_clock::now();
    finish();
    // Well before the 30 s stall limit and the server's own 10 s hold.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string file = "file" + std::to_string(i) + ".ogg";
        ASSERT_EQ(events_of(ids[i], c.status).size(), 1u);
        // The opposite outcome must be absent too: a request that ends both ways would pass the
        // check above.
        EXPECT_EQ(events_of(ids[i], c.status == 0 ? -1 : 0).size(), 0u);
        EXPECT_EQ(events_of(ids[i], 1).empty(), !c.bytes_kept);
        if (c.status == 0) {
            EXPECT_EQ(read_file(storage->path_of(file)), c.body);
        } else {
            EXPECT_FALSE(fs::exists(storage->path_of(file)));
        }
    }
    // Nothing but the whole files.
    EXPECT_EQ(listing(), (std::vector<std::string>{"file4.ogg", "file6.ogg"}));
    // Counts the two INI cases over the limit, the one that states its length and the one that
    // does not: both must give the same reason. A line about 256 MiB does not contain this text.
    int named = 0;
    for (const std::string& l : sink.lines) named += l.find("longer than 16 MiB") != std::string::npos;
    EXPECT_EQ(named, 2);
}

// Bytes that dribble in count as a stall: under 1 KiB/s over the stall
// window (shortened from 30 s to 1 s here) fails, a fair pace completes.
TEST_F(HttpTest, ATransferSlowerThanOneKiBASecondOverItsWindowFails) {
    http = std::make_unique<HttpCurl>(storage, HttpOptions{1, 30});
    http->set_sink(&sink);
    // 800 bytes/s, which would take 10 s; 3000 bytes/s, 2 s.
    server.set_route("/dribble", Route{200, body().substr(0, 8000), "", -1, false, 80, 100});
    server.set_route("/steady", Route{200, body().substr(0, 6000), "", -1, false, 300, 100});
    double slow = http->get_file(server.url("/dribble"), "song1.ogg", HttpKind::Song);
    double fair = http->get_file(server.url("/steady"), "song2.ogg", HttpKind::Song);
    auto t0 = std::chrono::steady_clock::now();
    finish();
    // The slow body would need 10 s to arrive in full, so ending within 5 s means that it was cut
    // off.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    ASSERT_EQ(events_of(slow, -1).size(), 1u);
    EXPECT_FALSE(events_of(slow, 1).empty());  // bytes did arrive
    EXPECT_EQ(events_of(fair, 0).size(), 1u);
    EXPECT_EQ(read_file(storage->path_of("song2.ogg")), body().substr(0, 6000));
    EXPECT_EQ(listing(), std::vector<std::string>{"song2.ogg"});
    // Searched for in the whole log, since the fair download is still running when the slow one
    // fails and adds its line later.
    EXPECT_NE(std::find(sink.lines.begin(), sink.lines.end(),
                        "http failed song1.ogg (" + server.url("/dribble") + "): slower than 1024 bytes/s over 1 s"),
              sink.lines.end());
}

// The temporary name adds a dot, the process id, a number and a suffix to the file's own name, so
// a name that the file system would take by itself can still be too long. The first two cases are
// the last length accepted and the first refused.
TEST_F(HttpTest, TooLongANameIsRefusedWithItsReason) {
    struct Case {
        size_t length;
        bool ok;
    } cases[] = {{Storage::kMaxName, true}, {Storage::kMaxName + 1, false}, {243, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        sink.events.clear();
        sink.lines.clear();
        // ".ogg" takes four of the bytes, so the name has exactly c.length.
        std::string name = std::string(c.length - 4, 'n') + ".ogg";
        double id = http->get_file(server.url("/file"), name, HttpKind::Song);
        finish();
        EXPECT_EQ(events_of(id, c.ok ? 0 : -1).size(), 1u);
        if (c.ok) {
            EXPECT_EQ(read_file(storage->path_of(name)), body());
            // Removed so that the empty listing below holds for both outcomes.
            fs::remove(storage->path_of(name));
        } else {
            // One line, naming the file, the link and why.
            ASSERT_EQ(sink.lines.size(), 2u);
            EXPECT_EQ(sink.lines[1], "http failed " + name + " (" + server.url("/file") + "): file name longer than " +
                                         std::to_string(Storage::kMaxName) + " bytes (" + std::to_string(c.length) + ")");
        }
        EXPECT_TRUE(listing().empty());
    }
}

TEST_F(HttpTest, ADownloadNeverFollowsALinkAtItsTemporaryName) {
    std::ofstream(dir.parent_path() / (dir.filename().string() + "-victim")) << "untouched";
    // The file lies beside the test folder, so TearDown() does not remove it and the test does so
    // at its end. Its name comes from the unique folder name, which keeps parallel runs apart.
    fs::path victim = dir.parent_path() / (dir.filename().string() + "-victim");
    // Temporary names have the form .NAME.PID-N.part, so these links occupy numbers 1 to 50 for
    // this process. Opening one as an ordinary file would write the download into the victim.
    for (int n = 1; n <= 50; ++n)
        fs::create_symlink(victim, dir / (".song9.ogg." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part"));
    double id = http->get_file(server.url("/file"), "song9.ogg", HttpKind::Song);
    finish();
    EXPECT_EQ(events_of(id, 0).size(), 1u);
    EXPECT_EQ(read_file(victim), "untouched");
    EXPECT_EQ(read_file(storage->path_of("song9.ogg")), body());
    fs::remove(victim);
}

// The worker writes into the folder until the service ends: the storage
// must not go with its other holders (a game's services end in member order).
TEST_F(HttpTest, TheServiceKeepsItsStorageWhenEveryoneElseLetsGo) {
    // A weak pointer watches the storage without keeping it alive. After the reset below, the
    // client is the one holder left.
    std::weak_ptr<Storage> held = storage;
    storage.reset();
    ASSERT_FALSE(held.expired());
    double id = http->get_file(server.url("/file"), "song4.ogg", HttpKind::Song);
    finish();
    EXPECT_EQ(events_of(id, 0).size(), 1u);
    // Read through dir, as the fixture's storage pointer is now null.
    EXPECT_EQ(read_file(dir / "song4.ogg"), body());
    http.reset();
    // Ending the client must also let go of the storage; a reference left behind, say by the
    // worker, would show here.
    EXPECT_TRUE(held.expired());
}

// A game that ends as its fetches run, some started, some just asked for
// (as a test that ends in the frame the menu opens): it ends at once,
// and leaves no temporary file.
TEST_F(HttpTest, AGameEndingMidTransferEndsAtOnceAndLeavesNoTemporaryFile) {
    // Where the worker stands when the game ends differs from run to run, so the ending is
    // repeated to meet more of those moments.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Services services;
        services.storage = std::make_shared<Storage>(dir);
        services.http = std::make_unique<HttpCurl>(services.storage);
        std::weak_ptr<Storage> held = services.storage;
        auto game = std::make_unique<Game>(std::move(services));
        game->add_room(RoomDef{"room"});
        game->start();
        // Neither of these two routes finishes its body, so both transfers are still open when the
        // game ends.
        game->http().get_file(server.url("/stall"), "song5.ogg", HttpKind::Song);
        game->http().get_file(server.url("/stall_after_bytes"), "song6.ogg", HttpKind::Song);
        // Running once their temporary files are there.
        for (int i = 0; i < 2000 && listing().size() < 2; ++i) {
            game->run_frame({});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(listing().size(), 2u);
        // Asked for right before the end, with no frame in between, so these may be waiting,
        // running or already whole when the game goes.
        for (const char* name : {"global judul99.ini", "global link99.ini", "info.ini"})
            game->http().get_file(server.url("/file"), name, HttpKind::Ini);
        auto t0 = std::chrono::steady_clock::now();
        game.reset();
        // The client runs with the default 30 s stall limit, so an end within 5 s shows that open
        // transfers are broken off and not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
        EXPECT_TRUE(held.expired());
        // A request the worker finished before it saw the end may have
        // landed whole; no part of one ever stays.
        for (const std::string& name : listing()) EXPECT_NE(name.front(), '.') << name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST(StaleTemporaries, OnlyOursOfDeadProcessesGoAtStart) {
    std::string tmpl = (fs::temp_directory_path() / "lirik-stale-XXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    // Gives a process id that was real and is now dead. The child leaves by _exit, which skips the
    // test program's exit handlers and buffered output. waitpid is needed because an unreaped
    // child still counts as an existing process.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    // The parent is a running process other than this one, so its files must stay.
    const std::string d = std::to_string(dead), live = std::to_string(getppid());
    // A name counts when it is a dot, a file name, a dot, a process id, a dash, a number and then
    // .part or .tmp, with nothing after. The later rows each break one piece of that, though the
    // id is dead.
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {".song1.ogg." + d + "-1.part", true},
        {".global judul.ini." + d + "-12.tmp", true},
        {".song1.ogg." + live + "-1.part", false},  // its process still runs
        {".song1.ogg." + std::to_string(getpid()) + "-1.part", false},
        {"song1.ogg", false},
        {".song1.ogg." + d + ".part", false},  // not our form
        {".song1.ogg." + d + "-1.part.bak", false},
        {".song1.ogg." + d + "-x.part", false},
        {"song1.ogg." + d + "-1.part", false},
        {".config", false},
        {"." + d + "-1.part", false},
    };
    for (const Case& c : cases) std::ofstream(dir / c.name) << "x";
    // Both names have the right form and a dead id, but they are a directory and a link, and
    // cleaning up takes plain files.
    fs::create_directory(dir / (".dir.ogg." + d + "-1.part"));
    fs::create_symlink(dir / "song1.ogg", dir / (".link.ogg." + d + "-1.part"));

    // The constructor does the cleaning, so everything above has to exist before this line.
    Storage storage(dir);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / (".dir.ogg." + d + "-1.part")));
    EXPECT_TRUE(fs::is_symlink(dir / (".link.ogg." + d + "-1.part")));
    fs::remove_all(dir);
}

TEST_F(HttpTest, NetworkQueryCanBeOverridden) {
    for (const char* link : {"http://127.0.0.1/a", "http://192.0.2.1/a"}) {
        SCOPED_TRACE(link);
        // An override of false wins even for the loopback link, which would otherwise count as
        // connected.
        http->set_network_override(false);
        EXPECT_FALSE(http->network_connected(link));
        http->set_network_override(true);
        EXPECT_TRUE(http->network_connected(link));
        // Nullopt takes the override away, and the next call asks the machine again.
        http->set_network_override(std::nullopt);
        (void)http->network_connected(link);  // whatever the machine has; must not fail
    }
}

TEST(HttpUrls, LinksToThisMachineAreKnown) {
    struct Case {
        const char* url;
        bool here;
    } cases[] = {
        {"http://127.0.0.1:8765/global%20judul.ini?dl=1", true},
        {"http://127.5.6.7/a", true},
        {"https://127.255.255.255", true},
        {"http://127.1/a", true},
        {"http://localhost:8765/a", true},
        {"HTTP://LocalHost/a", true},
        {"http://user:pw@127.0.0.1/a", true},
        {"http://[::1]:8765/a", true},
        {"http://[::ffff:127.0.0.1]/a", true},
        {"http://128.0.0.1/a", false},
        {"http://10.0.0.1/a", false},
        {"http://126.255.255.255/a", false},
        {"http://127.0.0.1.example.com/a", false},
        {"http://localhost.example.com/a", false},
        {"http://example.com/127.0.0.1", false},
        {"http://example.com/?h=localhost", false},
        {"http://127.0.0.1@example.com/a", false},
        {"http://[::2]/a", false},
        {"link", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpCurl::names_this_machine(c.url), c.here) << c.url;
}

// Connected when an interface other than loopback is up, or for a link
// to this machine; the override above both.
// What the app runs with: a transfer that brings under 1 KiB a second over
// any 30 s fails as a stall (the tests above shorten the window).
TEST(HttpLimits, ByDefaultAStallIsUnder1KiBASecondOver30Seconds) {
    const HttpOptions o;
    // The slow-transfer test leaves this value at its default, and the failure line it expects
    // quotes the 1024.
    EXPECT_EQ(o.min_bytes_per_second, 1024);
    EXPECT_EQ(o.stall_seconds, 30);
}

TEST(HttpNetwork, AnswersConnectedForALinkToThisMachine) {
    std::string tmpl = (fs::temp_directory_path() / "lirik-net-XXXXXX").string();
    fs::path dir = mkdtemp(tmpl.data());
    struct Case {
        bool interface_up;
        const char* link;
        bool connected;
    } cases[] = {{false, "http://192.0.2.1/a", false},   {false, "http://127.0.0.1:8765/a", true},
                 {false, "http://[::1]/a", true},        {false, "link", false},
                 {true, "http://192.0.2.1/a", true},     {true, "http://localhost/a", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "interface " << c.interface_up << ", " << c.link);
        HttpOptions o;
        // Stands in for the look at the machine's interfaces, so the answers do not depend on
        // where the test runs. The flag is copied into the function, which the options then carry
        // into the client.
        o.interface_up = [up = c.interface_up] { return up; };
        HttpCurl http(std::make_shared<Storage>(dir), o);
        EXPECT_EQ(http.network_connected(c.link), c.connected);
        // The override outranks both other grounds: with false set, even an interface that is up
        // and a link to this machine give no connection.
        http.set_network_override(false);
        EXPECT_FALSE(http.network_connected(c.link));
    }
    fs::remove_all(dir);
}

// The scheme may be in any letter case, but it must stand at the very start and be followed by two
// slashes, so a leading space or "http:/a" is refused.
TEST(HttpUrls, OnlyHttpAndHttpsAreAllowed) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://a/b", true}, {"HTTPS://a/b", true}, {"https://a/b?dl=1", true}, {"file:///etc/passwd", false},
        {"ftp://a/b", false}, {"gopher://a", false}, {"link", false},         {"", false},
        {"http:/a", false},   {" http://a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpCurl::allowed_url(c.url), c.ok) << c.url;
}

// A redirect keeps to the schemes allowed at all, and from an https link to
// https alone: an http answer would undo what its TLS checked.
TEST(HttpUrls, AnHttpsLinkIsRedirectedToHttpsOnly) {
    struct Case {
        const char* url;
        std::string_view schemes;
    } cases[] = {{"https://a/b?dl=1", "https"}, {"HTTPS://a/b", "https"}, {"http://a/b", "http,https"},
                 {"HTTP://a/b", "http,https"}};
    for (const Case& c : cases) EXPECT_EQ(HttpCurl::redirect_protocols(c.url), c.schemes) << c.url;
}
