/*
 * Feeds lirik-sim scripts and command lines held in strings and compares the exit status and the
 * printed text. Small Instance types defined here stand in the rooms and react to presses, keys,
 * alarms and HTTP events, so that a script has something to act on. sim::run and sim::main take
 * two callbacks, one that makes the services and one that adds the rooms; run() passes empty
 * services, run_with_http() a real HttpCurl over a folder of its own. Status 0 means that the
 * script ran to its end, 1 that an `until` gave up, and 2 that the script or the command line was
 * refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "loopback_server.h"
#include "platform/game.h"
#include "platform/http_curl.h"
#include "platform/storage.h"
#include "sim/script.h"

using namespace lirik;

namespace {

// A test room whose only object counts presses and leaves after a tap.
struct TapCounter : Instance {
    static constexpr const char* kName = "sim_tap_counter";
    void on_press_anywhere() override {
        // Nothing sets "presses" beforehand: the first press reads an unset value as 0 and stores
        // 1, which the script then prints.
        global()["presses"] = global().get("presses").real() + 1;
        global()["press_y"] = game().touch().raw_y;
    }
    // Acts on the release and not on the press, so the `key back` command has to run both halves
    // before the room changes.
    void on_key_release(Key k) override {
        if (k == Key::Back) game().goto_room("sim_end");
    }
};
// Has no behaviour. With kLogAs set, its creation appears in the log as "notice sim_notice" after
// the frame number.
struct Notice : Instance {
    static constexpr const char* kName = "sim_notice";
    static constexpr const char* kLogAs = "notice";
};
struct Spawner : Instance {
    static constexpr const char* kName = "sim_spawner";
    // An alarm of 2 set at creation fires in frame 2, hence the "2 notice" line that the script
    // test looks for.
    void on_create() override { alarm[0] = 2; }
    void on_alarm(int) override { game().create<Notice>(0, 0); }
};

// The game starts in the room added first, so sim_start has to stay ahead of sim_end.
void test_rooms(Game& g) {
    RoomDef a;
    a.name = "sim_start";
    a.instances = {{&kind_of<TapCounter>(), 0, 0}, {&kind_of<Spawner>(), 0, 0}};
    a.setup = [](Game& game) { game.global()["title"] = "Belum Di rilis"; };
    g.add_room(std::move(a));
    RoomDef b;
    b.name = "sim_end";
    g.add_room(std::move(b));
}

// Has the signature that sim::run and sim::main expect of a service factory, and ignores the
// options.
Services no_services(const sim::Options&) { return {}; }

// What one script run gave: the exit status and the two output streams, kept apart because errors
// are looked for in err alone.
struct SimRun {
    int status;
    std::string out, err;
};
SimRun run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int st = sim::run(in, out, err, {}, no_services, test_rooms);
    return {st, out.str(), err.str()};
}

// Frames add up as 3 from `frames 3` and 2 from `tap`, which makes the first state line frame 5;
// `key back` takes 2 more. The room has then already changed, so `until` runs no frame of its own
// and the second state line says 7.
TEST(Sim, RunsAScriptOverATestRoom) {
    SimRun r = run(
        "# a comment line\n"
        "frames 3\n"
        "tap 100 120   # press, one frame, release, one frame\n"
        "print presses press_y title missing\n"
        "state\n"
        "key back\n"
        "until room sim_end max 5\n"
        "state\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 room sim_start\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 notice sim_notice\n"), std::string::npos) << r.out;
    // `print` writes one name per line in the order asked: numbers bare, strings in quotes, and a
    // name without a value as "unset" rather than as an error.
    EXPECT_NE(r.out.find("presses=1\npress_y=120\ntitle=\"Belum Di rilis\"\nmissing=unset\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("state frame=5 room=sim_start view=0,0 alpha=1 volume=1 "
                         "kinds=sim_notice:1,sim_spawner:1,sim_tap_counter:1 sounds=-\n"),
              std::string::npos)
        << r.out;
    // The key is pressed in frame 6 and released in frame 7, whose end changes the room.
    EXPECT_NE(r.out.find("7 room sim_end\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state frame=7 room=sim_end view=0,0 alpha=1 volume=1 kinds=- sounds=-"), std::string::npos)
        << r.out;
}

// Each message carries the number of the line it is about, blank lines included, and CR, LF and
// CRLF each end one line. Numbers must be finite and in range: x from 0 to 850, y from 0 to 500,
// frames up to 2592000. A count too large for 64 bits gets the same message as one that is merely
// too large. Echoed words have their control and non-ASCII bytes escaped and are cut after 40
// characters.
TEST(Sim, BadScriptsStopWithTheLineNumber) {
    struct Case {
        std::string script, message;
    } cases[] = {
        {"frames 2\njump 3\n", "line 2: unknown command 'jump'"},
        {"frames x\n", "line 1: not a whole number: 'x'"},
        {"\n\ntap 10\n", "line 3: usage: tap X Y"},
        {"key space\n", "line 1: unknown key 'space'"},
        {"until room\n", "line 1: usage: until room NAME [max N]"},
        {"tap nan 10\n", "line 1: not a number: 'nan'"},
        {"press 10 inf\n", "line 1: not a number: 'inf'"},
        {"move -infinity 10\n", "line 1: not a number: '-infinity'"},
        {"move -1 10\n", "line 1: x outside the display (0 to 850): '-1'"},
        {"tap 851 0\n", "line 1: x outside the display (0 to 850): '851'"},
        {"press 0 500.5\n", "line 1: y outside the display (0 to 500): '500.5'"},
        {"frames 9223372036854775807\n", "line 1: more frames than 2592000 (a day): '9223372036854775807'"},
        {"frames 99999999999999999999\n", "line 1: more frames than 2592000 (a day): '99999999999999999999'"},
        {"until room sim_end max 2592001\n", "line 1: more frames than 2592000 (a day): '2592001'"},
        {"until http song1.ogg seconds 0\n", "line 1: seconds from 1 to 3600: '0'"},
        {"until http song1.ogg seconds 3601\n", "line 1: seconds from 1 to 3600: '3601'"},
        {"frames 2\r\njump 3\r\n", "line 2: unknown command 'jump'"},
        {"frames 2\rjump 3\r", "line 2: unknown command 'jump'"},
        {"frames 1\r\rjump\n", "line 3: unknown command 'jump'"},
        {"fr\x01mes\x7f 2\n", "line 1: unknown command 'fr\\x01mes\\x7f'"},
        {"frames 1\n\xEF\xBB\xBF" "frames 1\n", "line 2: unknown command '\\xef\\xbb\\xbfframes'"},  // a mark only leads the file
        {"key " + std::string(50, 'q') + "\n", "line 1: unknown key '" + std::string(40, 'q') + "...' (back, k, down)"},
    };
    for (const auto& c : cases) {
        SimRun r = run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Sim, AHugeJunkWordIsEchoedShort) {
    // 10 MiB of one letter without a line end. The whole of stderr is compared, so that nothing
    // but the 40 letters kept and the dots may come out.
    SimRun r = run("frames 1\n" + std::string(10u << 20, 'z'));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 2: unknown command '" + std::string(40, 'z') + "...'\n");
}

TEST(Sim, AcceptsAByteOrderMarkAndAnyLineEnd) {
    // The literals are split after the mark because a hex escape takes in as many hex digits as
    // follow: written in one piece, the f of "frames" would become part of \xBF. In the last
    // script the LF ends the first line and the CR an empty second one, which is skipped.
    const char* scripts[] = {"\xEF\xBB\xBF" "frames 2\nstate\n", "\xEF\xBB\xBF" "frames 2\rstate\r", "frames 2\rstate",
                             "\xEF\xBB\xBF" "frames 2\r\nstate\r\n", "frames 2\n\rstate"};
    for (const char* script : scripts) {
        SimRun r = run(script);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("state frame=2 "), std::string::npos) << r.out;
    }
    // A script of no commands succeeds, with or without a mark. One byte of the mark alone is not
    // a mark and is read as a command.
    EXPECT_EQ(run("").status, 0);
    EXPECT_EQ(run("\xEF\xBB\xBF").status, 0);
    EXPECT_EQ(run("\xEF").err, "line 1: unknown command '\\xef'\n");
}

// A value holding bytes that would act on a terminal (a downloaded title
// with an escape sequence) is printed with them escaped.
TEST(Sim, PrintEscapesControlBytes) {
    auto rooms = [](Game& g) {
        RoomDef r;
        r.name = "sim_start";
        // Mixes escape sequences, a tab, DEL, a quote, a backslash and line ends with one two-byte
        // UTF-8 letter.
        r.setup = [](Game& game) { game.global()["judul1"] = std::string("\x1b[2J\x1b]0;x\x07\tA\x7f\"\\\r\n\xc3\xa9"); };
        g.add_room(std::move(r));
    };
    std::istringstream in("print judul1\n");
    std::ostringstream out, err;
    ASSERT_EQ(sim::run(in, out, err, {}, no_services, rooms), 0) << err.str();
    // The UTF-8 letter comes out as it went in, while quote and backslash get a backslash so that
    // the printed string has a clear end. The room line bears frame 1 although the script runs no
    // frame.
    EXPECT_EQ(out.str(), "1 room sim_start\njudul1=\"\\x1b[2J\\x1b]0;x\\x07\\tA\\x7f\\\"\\\\\\r\\n\xc3\xa9\"\n");
}

// The command line: what a run needs is checked before it starts.
TEST(SimCommandLine, RefusesWhatItCannotRun) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's, so it needs a string it may change.
    std::string tmpl = (fs::temp_directory_path() / "lirik-simcli-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    // `plain` is a regular file, used as the parent of a folder that therefore cannot be created.
    const fs::path script = dir / "road.sim", settings = dir / "settings.ini", plain = dir / "plain";
    std::ofstream(script) << "frames 1\n";
    std::ofstream(settings) << "[settings]\n";
    std::ofstream(plain) << "x";
    const std::string store = (dir / "store").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"all good", {"--storage", store, "--settings", settings, "--seed", "12", script}, 0, ""},
        {"seed with letters", {"--seed", "12abc", script}, 2, "--seed needs a whole number, not '12abc'"},
        {"negative seed", {"--seed", "-3", script}, 2, "--seed needs a whole number, not '-3'"},
        {"storage under a file", {"--storage", (plain / "sub").string(), script}, 2, "cannot create the storage folder"},
        {"storage not writable", {"--storage", "/proc/self", script}, 2, "cannot write in the storage folder /proc/self"},
        {"settings missing", {"--settings", (dir / "none.ini").string(), script}, 2,
         "cannot read the settings file " + (dir / "none.ini").string()},
        {"settings a folder", {"--settings", dir.string(), script}, 2, "cannot read the settings file"},
        {"script a folder", {"--storage", store, dir.string()}, 2, "not a regular file: " + dir.string()},
        {"script missing", {"--storage", store, (dir / "none.sim").string()}, 2, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"lirik-sim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // argv points into the strings of args, so args must be complete before this and must not
        // change until main returns.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // Stdout is captured as well, to keep the output of the good run out of the test's own,
        // and then dropped.
        int status = sim::main(static_cast<int>(argv.size()), argv.data(), no_services, test_rooms);
        std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status) << c.name << ": " << err;
        if (!c.message.empty()) {
            EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        }
    }
    // The good run created this folder. It must be empty again: whatever a run writes to find out
    // whether the folder is writable has to be gone afterwards.
    EXPECT_TRUE(fs::is_directory(store));
    for (const auto& e : fs::directory_iterator(store)) ADD_FAILURE() << "left in the storage folder: " << e.path();
    fs::remove_all(dir);
}

TEST(Sim, UntilFailsClearlyWhenTheRoomNeverComes) {
    SimRun r = run("until room sim_end max 10\n");
    // The script itself was well formed, so giving up is status 1 and not the 2 of a refused
    // script.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("room sim_end not reached after 10 frames (still in sim_start)"), std::string::npos) << r.err;
}

// A room whose object asks for a placeholder link, which fails at once.
struct Fetcher : Instance {
    static constexpr const char* kName = "sim_fetcher";
    void on_create() override { game().http().get_file("link", "song1.ogg", HttpKind::Song); }
};

// Runs `script` in a room of one instance of Kind, with real HTTP into a
// storage folder of its own; returns what lirik-sim printed.
template <class Kind>
std::string run_with_http(const std::string& script) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lirik-sim-http-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    auto services = [&](const sim::Options&) {
        // The storage is shared between the Services and the HttpCurl, which writes its downloads
        // there.
        Services s;
        s.storage = std::make_shared<Storage>(dir);
        s.http = std::make_unique<HttpCurl>(s.storage);
        return s;
    };
    auto rooms = [](Game& g) {
        RoomDef r;
        r.name = "sim_http";
        r.instances = {{&kind_of<Kind>(), 0, 0}};
        g.add_room(std::move(r));
    };
    std::istringstream in(script);
    std::ostringstream out, err;
    // An ASSERT would not compile here, since it returns without a value. The output is therefore
    // returned after a failure too, and the folder is removed in either case.
    EXPECT_EQ(sim::run(in, out, err, {}, services, rooms), 0) << err.str();
    fs::remove_all(dir);
    return out.str();
}

TEST(Sim, UntilHttpEndsOnAFailedTransferToo) {
    // run_with_http expects status 0, so this also checks that a failed transfer counts as ended
    // and does not stop the script.
    const std::string o = run_with_http<Fetcher>("until http song1.ogg seconds 5\n");
    EXPECT_NE(o.find("http failed song1.ogg (link): "), std::string::npos) << o;
}

// Asks for a placeholder link, which fails at once, and three frames after
// the failure asks again from `retry_url`.
struct Retrier : Instance {
    static constexpr const char* kName = "sim_retrier";
    // Static because the game creates the instance and nothing can be passed to it; it has to be
    // set before the run starts.
    static inline std::string retry_url;
    void on_create() override { game().http().get_file("link", "song1.ogg", HttpKind::Song); }
    void on_http(const AsyncEvent& e) override {
        // Arms the alarm on a failure alone; a retry that succeeds asks for nothing more.
        if (HttpEvent(e).status() == HttpEvent::kFailed) alarm[0] = 3;
    }
    void on_alarm(int) override { game().http().get_file(retry_url, "song1.ogg", HttpKind::Song); }
};

// The second wait is for the retry, not the failure that the first one saw.
TEST(Sim, UntilHttpWaitsForARetryAfterAFailure) {
    // Half a second of body, in pieces.
    lirik::testing::LoopbackServer server{{{"/song1.ogg", {200, std::string(2000, 'x'), "", -1, false, 200, 50}}}};
    Retrier::retry_url = server.url("/song1.ogg");
    // The first wait ends with the failure, and the five frames cover the three of the alarm, so
    // the retry is under way when the second wait begins. Were that wait content with the old
    // failure, the state line would come ahead of the "http done" line, which takes the server
    // about half a second.
    const std::string o =
        run_with_http<Retrier>("until http song1.ogg seconds 5\nframes 5\nuntil http song1.ogg seconds 5\nstate\n");
    const size_t failed = o.find("http failed song1.ogg"), done = o.find("http done song1.ogg"),
                 state = o.find("state frame=");
    ASSERT_NE(failed, std::string::npos) << o;
    ASSERT_NE(done, std::string::npos) << o;
    EXPECT_LT(failed, done) << o;
    EXPECT_LT(done, state) << o;
}

TEST(Sim, UntilHttpFailsClearlyWhenNoTransferEnds) {
    // Nothing in this room asks for a file. The limit is in real seconds, so the frame reached
    // differs from run to run and the expected text stops before its number.
    SimRun r = run("until http song1.ogg seconds 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: transfer of song1.ogg not ended after 1 s (frame "), std::string::npos) << r.err;
}

} // namespace
