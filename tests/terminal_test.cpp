// What reaches the terminal: every line the programs print shows a text
// from outside (a link, a title, a reason) so that it cannot act on the
// terminal, and a link's password never shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "loopback_server.h"
#include "platform/game.h"
#include "platform/http_curl.h"
#include "platform/storage.h"
#include "platform/terminal_text.h"
#include "recording_sink.h"
#include "shell_support.h"
#include "sim/app_run.h"
#include "sim/script.h"
#include "terminal_support.h"

using namespace lirik;
namespace fs = std::filesystem;
using lirik::testing::LoopbackServer;
using lirik::testing::Route;
using lirik::testing::UnusableFolders;
using lirik::testing::acts_on_terminal;

namespace {

// Hostile texts as a catalogue or a server could send them, and how every line shows them.
const struct Hostile {
    const char* name;
    std::string text, printed;
} kHostile[] = {
    {"escape sequence: window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
    {"escape sequence: clear", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
    {"bell", "ding\x07", "ding\\x07"},
    {"CSI as a raw byte", "\x9b" "31mred", "\\x9b31mred"},
    {"CSI as UTF-8 (U+009B)", "\xc2\x9b" "31mred", "\\xc2\\x9b31mred"},
    {"next line (U+0085)", "a\xc2\x85" "b", "a\\xc2\\x85b"},
    {"delete", "x\x7fy", "x\\x7fy"},
    {"tab, line feed, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
    {"a backslash", "C:\\x1b", "C:\\\\x1b"},
    {"overlong UTF-8", "\xc0\xaf", "\\xc0\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"UTF-8 cut short", "lagu\xe6\xad", "lagu\\xe6\\xad"},
    {"a stray byte", "\xff\xfe", "\\xff\\xfe"},
    {"right-to-left override", "abc\xe2\x80\xae" "fdp.exe", "abc\\xe2\\x80\\xaefdp.exe"},
    {"byte order mark", "\xef\xbb\xbfjudul", "\\xef\\xbb\\xbfjudul"},
    {"Indonesian, as it is", "Lirik Band - Lagu Pertamaku", "Lirik Band - Lagu Pertamaku"},
    {"accents, as they are", "Caf\xc3\xa9 \xc2\xa0 Se\xc3\xb1or", "Caf\xc3\xa9 \xc2\xa0 Se\xc3\xb1or"},
    {"CJK, as it is", "\xe6\xad\x8c\xe3\x81\xae\xe6\x97\xa5 \xf0\x9f\x8e\xb5",
     "\xe6\xad\x8c\xe3\x81\xae\xe6\x97\xa5 \xf0\x9f\x8e\xb5"},
};

} // namespace

TEST(TerminalText, EachHostileTextShowsInTheOneEscapedForm) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(terminal_text(h.text), h.printed);
        EXPECT_FALSE(acts_on_terminal(terminal_text(h.text)));
    }
    // Between quotes, the quote is escaped too.
    EXPECT_EQ(terminal_text("say \"hi\"", '"'), "say \\\"hi\\\"");
    EXPECT_EQ(terminal_text("say \"hi\""), "say \"hi\"");
}

TEST(TerminalText, ALinksUserAndPasswordAreMasked) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://user:secret@example.test/song.ogg?dl=1", "http://***@example.test/song.ogg?dl=1"},
        {"https://user@example.test", "https://***@example.test"},
        {"HTTP://a:b@c:d@example.test:8080/x", "HTTP://***@example.test:8080/x"},
        {"http:\\\\user:secret@example.test\\x", "http:\\\\***@example.test\\x"},
        {"http:user:secret@example.test/x", "http:***@example.test/x"},
        {"http://example.test/mail@here?to=a@b#c@d", "http://example.test/mail@here?to=a@b#c@d"},
        {"http://example.test:80/x", "http://example.test:80/x"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"no link at all", "no link at all"},
        {"", ""},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(masked_link(url), shown) << url;
}

// The log is what both programs print: lirik-sim every line, the desktop
// the failures on its stderr. Titles, links and reasons alike pass it.
TEST(GameLog, EveryLineShowsItsTextsEscaped) {
    Game game{Services{}};
    std::vector<std::string> failures, lines;
    game.on_failure = [&](std::string_view l) { failures.emplace_back(l); };
    game.on_log = [&](std::string_view l) { lines.emplace_back(l); };
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        failures.clear();
        lines.clear();
        game.log("catalogue refused", "global judul99.ini: title 1 is \"" + h.text + "\", not the check title");
        game.log("http get", "http://127.0.0.1:9/" + h.text + " -> song4.ogg");
        EXPECT_EQ(failures, (std::vector<std::string>{"catalogue refused global judul99.ini: title 1 is \"" + h.printed +
                                                      "\", not the check title"}));
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "1 catalogue refused global judul99.ini: title 1 is \"" + h.printed + "\", not the check title",
                             "1 http get http://127.0.0.1:9/" + h.printed + " -> song4.ogg"}));
    }
}

TEST(Sim, PrintShowsEachHostileTitleEscapedAndReadableTextAsItIs) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        auto rooms = [&](Game& g) {
            RoomDef r;
            r.name = "sim_start";
            r.setup = [&](Game& game) { game.global()["judul1"] = h.text; };
            g.add_room(std::move(r));
        };
        std::istringstream in("print judul1\n");
        std::ostringstream out, err;
        ASSERT_EQ(sim::run(in, out, err, {}, [](const sim::Options&) { return Services{}; }, rooms), 0) << err.str();
        EXPECT_EQ(out.str(), "1 room sim_start\njudul1=\"" + h.printed + "\"\n");
    }
}

namespace {

// A game on the real HTTP service and a storage folder of its own, with
// every line it logs and every failure it would print.
struct HttpGame {
    HttpGame() {
        std::string tmpl = (fs::temp_directory_path() / "lirik-terminal-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        Services s;
        s.storage = std::make_shared<Storage>(dir);
        auto h = std::make_unique<HttpCurl>(s.storage);
        http = h.get();
        s.http = std::move(h);
        game = std::make_unique<Game>(std::move(s));
        game->on_failure = [this](std::string_view l) { failures.emplace_back(l); };
        game->on_log = [this](std::string_view l) { lines.emplace_back(l); };
    }
    ~HttpGame() {
        game.reset();
        fs::remove_all(dir);
    }
    // Polls as the frame loop does until every request has reported (30 s at most).
    bool finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (http->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return http->pending() == 0;
    }
    fs::path dir;
    HttpCurl* http = nullptr;
    std::unique_ptr<Game> game;
    std::vector<std::string> failures, lines;
};

} // namespace

// A link from a catalogue reaches the lines of its request and its
// failure with its password masked and its control bytes escaped.
TEST(HttpLines, ALinkIsPrintedMaskedAndEscaped) {
    LoopbackServer server({{"/missing", Route{404, "no"}}});
    const std::string port = std::to_string(server.port());
    const struct {
        std::string url, shown;
    } cases[] = {
        {"http://user:secret@127.0.0.1:" + port + "/missing", "http://***@127.0.0.1:" + port + "/missing"},
        {"http://127.0.0.1:" + port + "/\x1b]0;owned\x07\x1b[2J",
         "http://127.0.0.1:" + port + "/\\x1b]0;owned\\x07\\x1b[2J"},
        {"http://127.0.0.1:" + port + "/\x9b" "31m\xc2\x9b" "2J\x7f",
         "http://127.0.0.1:" + port + "/\\x9b31m\\xc2\\x9b2J\\x7f"},
        {"http://us\x1b[2Jer:secret@127.0.0.1:" + port + "/missing", "http://***@127.0.0.1:" + port + "/missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        HttpGame g;
        g.game->http().get_file(c.url, "song4.ogg", HttpKind::Song);
        ASSERT_TRUE(g.finish());
        ASSERT_EQ(g.lines.size(), 2u);
        EXPECT_EQ(g.lines[0], "1 http get " + c.shown + " -> song4.ogg");
        ASSERT_EQ(g.failures.size(), 1u);
        EXPECT_TRUE(g.failures[0].starts_with("http failed song4.ogg (" + c.shown + "): ")) << g.failures[0];
        for (const std::string& l : g.lines) {
            EXPECT_FALSE(acts_on_terminal(l)) << l;
            EXPECT_EQ(l.find("secret"), std::string::npos) << l;
        }
    }
}

// A link that is never fetched says so in one line, which names the file and the link.
TEST(HttpLines, ARefusedLinkIsOneLineNamingTheFileAndTheLink) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/song.ogg", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        HttpGame g;
        g.game->http().get_file(url, "song4.ogg", HttpKind::Song);
        ASSERT_TRUE(g.finish());
        EXPECT_EQ(g.failures,
                  (std::vector<std::string>{"http failed song4.ogg (" + url + "): only http and https links are fetched"}));
        EXPECT_EQ(g.lines, (std::vector<std::string>{"1 http get " + url + " -> song4.ogg",
                                                     "1 http failed song4.ogg (" + url +
                                                         "): only http and https links are fetched"}));
    }
}

namespace {

// Menu, a built-in song, Back, and the menu again: three visits.
constexpr const char* kTwoSongsAndBack =
    "frames 80\ntap 400 160\nframes 30\nad skip\nuntil room room3 max 400\nframes 30\nkey back\n"
    "until room room_menu max 400\nframes 80\ntap 400 160\nframes 30\nad skip\nuntil room room3 max 400\n"
    "frames 30\nkey back\nuntil room room_menu max 400\nframes 80\n";

} // namespace

TEST(StorageFolder, OneThatCannotBeUsedIsSaidWhyAndItsTransfersAreNotLoggedAtEachMenuVisit) {
    UnusableFolders unusable;
    shell_test::Scratch links;  // settings whose links go nowhere
    for (const auto& u : unusable.folders) {
        SCOPED_TRACE(u.name);
        EXPECT_TRUE(Storage::folder_problem(u.path).starts_with(u.said)) << Storage::folder_problem(u.path);
        {
            // A transfer into it fails at the next poll with the one event
            // its requester waits for, and no line.
            auto storage = std::make_shared<Storage>(u.path);
            EXPECT_TRUE(storage->problem().starts_with(u.said));
            HttpCurl http(storage);
            lirik::testing::RecordingSink sink;
            http.set_sink(&sink);
            const double id = http.get_file("http://127.0.0.1:9/song4.ogg", "song4.ogg", HttpKind::Song);
            http.poll();
            ASSERT_EQ(sink.events.size(), 1u);
            EXPECT_EQ(sink.events[0]["id"].real(), id);
            EXPECT_EQ(sink.events[0]["status"].real(), -1);
            EXPECT_EQ(sink.lines, std::vector<std::string>{});
            EXPECT_EQ(http.pending(), 0u);
        }
        sim::Options opt = links.opt;
        opt.storage = u.path;
        std::istringstream in(kTwoSongsAndBack);
        std::ostringstream out, err;
        ASSERT_EQ(sim::run_app(in, out, err, opt), 0) << err.str();
        std::istringstream lines(out.str());
        int menus = 0;
        for (std::string l; std::getline(lines, l);) {
            menus += l.ends_with(" room room_menu");
            // "<frame> <what> <details>", what being a word or two.
            std::istringstream words(l.substr(l.find(' ') + 1));
            std::string one, two;
            words >> one >> two;
            EXPECT_FALSE(Game::is_failure(one) || Game::is_failure(one + " " + two)) << l;
            EXPECT_FALSE(l.find(" http get ") != std::string::npos) << l;
        }
        EXPECT_EQ(menus, 3) << out.str();
    }
}

// lirik-sim refuses such a folder before it runs anything.
TEST(SimCommandLine, RefusesEachStorageFolderThatCannotBeUsed) {
    UnusableFolders unusable;
    std::ofstream(unusable.dir / "road.sim") << "frames 1\n";
    for (const auto& u : unusable.folders) {
        SCOPED_TRACE(u.name);
        std::vector<std::string> args = {"lirik-sim", "--storage", u.path.string(), (unusable.dir / "road.sim").string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        const int status = sim::main(static_cast<int>(argv.size()), argv.data(), sim::app_services, [](Game&) {});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(said.starts_with("lirik-sim: " + u.said)) << said;
    }
}
