// The desktop program's command line as a user meets it: what it cannot
// run with is said in one line, with the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "terminal_support.h"

using lirik::testing::LoopbackServer;
using lirik::testing::Route;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs lirik with the environment's display variables as given; one that
// runs on is stopped after 20 s (status 124).
Outcome run_lirik(const std::string& env, const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string cmd = "timeout 20 env " + env + " '" + std::string(LIRIK_BIN_DIR) + "/lirik' --storage '" +
                            (dir / "store").string() + "' " + args + " </dev/null >'" + out.string() + "' 2>'" +
                            err.string() + "'";
    Outcome o;
    int w = std::system(cmd.c_str());
    if (WIFEXITED(w)) o.status = WEXITSTATUS(w);
    o.out = text_of(out);
    o.err = text_of(err);
    return o;
}

class DesktopCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lirik-desktop-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(DesktopCommandLine, ASettingsFileThatCannotBeReadIsRefusedWithStatus2) {
    const std::string missing = (dir / "none.ini").string();
    for (const std::string& file : {missing, dir.string()}) {
        Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "--settings '" + file + "'", dir);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.err, "lirik: cannot read the settings file " + file + "\n");
    }
}

TEST_F(DesktopCommandLine, HelpPrintsTheUsageOnStandardOutputWithStatus0) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        // Even with no display: asking for help opens no window.
        Outcome o = run_lirik("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", help, dir);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(o.out.starts_with("usage: lirik [--settings FILE] [--storage DIR] [--help]\n")) << o.out;
        for (const char* option : {"--settings FILE", "--storage DIR", "--help"})
            EXPECT_NE(o.out.find(option), std::string::npos) << option;
    }
}

// An option that takes a value, given none, says what it needs; other
// usage errors say what is wrong. All with the usage, and status 2.
TEST_F(DesktopCommandLine, AnOptionWithoutItsValueOrAnUnknownOneIsRefusedWithStatus2) {
    const struct {
        const char* args;
        const char* line;
    } cases[] = {
        {"--settings", "lirik: --settings needs a file\n"},
        {"--storage", "lirik: --storage needs a folder\n"},
        {"--verbose", "lirik: unknown option --verbose\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", c.args, dir);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, std::string(c.line) + "usage: lirik [--settings FILE] [--storage DIR] [--help]\n");
    }
}

// A key the program does not take is named, one line each, and the
// program runs on (here to the shot it was asked for).
TEST_F(DesktopCommandLine, AnUnknownKeyInTheSettingsFileIsNamedAndTheProgramRunsOn) {
    const std::string file = (dir / "settings.ini").string();
    {
        std::ofstream s(file);
        s << "ads_banner_id=before-any-section\n[settings]\nads_app=lirik-ads-app-1\ncheck_title=Band - Judul\n";
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma", "link_info"})
            s << key << "=http://127.0.0.1:9/none?dl=1\n";
        s << "[other]\nlink_judul=elsewhere\n";
    }
    Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                          "--settings '" + file + "' --shot-after 3 '" + (dir / "shot.png").string() + "'", dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_TRUE(o.err.starts_with("lirik: unknown key ads_banner_id in the settings file " + file +
                                  " (not under [settings])\n"
                                  "lirik: unknown key ads_app in the settings file " + file + "\n"
                                  "lirik: unknown key link_judul in the settings file " + file +
                                  " (not under [settings])\n"))
        << o.err;
    EXPECT_EQ(o.err.find("check_title"), std::string::npos) << o.err;
}

// A file of more keys than an INI file may hold gives no setting at all:
// said in one line, naming the file and why, and the program runs on with
// every default (here to the shot it was asked for).
TEST_F(DesktopCommandLine, ASettingsFileOfTooManyKeysIsNamedWithWhyAndTheProgramRunsOn) {
    const std::string file = (dir / "settings.ini").string();
    {
        std::ofstream s(file);
        s << "[settings]\ncheck_title=Band - Judul\n";
        for (int i = 0; i < 5000; ++i) s << "key" << i << "=1\n";
    }
    Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                          "--settings '" + file + "' --shot-after 3 '" + (dir / "shot.png").string() + "'", dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    const std::string line =
        "lirik: settings file " + file + " refused: it holds more than 4096 keys; every setting keeps its default\n";
    // First and once; what may follow is the default links' transfers.
    EXPECT_TRUE(o.err.starts_with(line)) << o.err;
    EXPECT_EQ(o.err.find("settings file", line.size()), std::string::npos) << o.err;
}

TEST_F(DesktopCommandLine, NoDisplayIsSaidInOneLineWithStatus1) {
    Outcome o = run_lirik("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "", dir);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.err, "lirik: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
}

namespace {

// Runs lirik on the settings file until its stderr holds `line` (waited
// for, 30 s at most), then stops it; its stderr.
std::string stderr_until(const fs::path& dir, const fs::path& settings, const std::string& line) {
    const fs::path err = dir / "stderr", pid = dir / "pid";
    // A sanitizer build's own summary would join the lines: it prints only what it finds.
    const std::string cmd = "timeout 60 env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                            "LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" '" + std::string(LIRIK_BIN_DIR) +
                            "/lirik' --storage '" + (dir / "store").string() + "' --settings '" + settings.string() +
                            "' </dev/null >/dev/null 2>'" + err.string() + "' & echo $! >'" + pid.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    // The transfer's failure takes real time: waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (text_of(err).find(line) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_t running = 0;
    std::ifstream(pid) >> running;
    if (running <= 0) return {};
    ::kill(running, SIGTERM);
    for (int i = 0; i < 500 && ::kill(running, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return text_of(err);
}

} // namespace

// The platform's failures reach the desktop's stderr, one line each; its
// routine lines (a request made, a transfer done) do not.
TEST_F(DesktopCommandLine, ATransferThatFailedIsPrintedInOneLineAndNothingRoutineIs) {
    LoopbackServer server({{"/info.ini", Route{404, "no"}}});
    const std::string info = server.url("/info.ini?dl=1");
    {
        std::ofstream s(dir / "settings.ini");
        s << "[settings]\n";
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma"})
            s << key << "=\"" << server.url("/none.ini?dl=1") << "\"\n";
        s << "link_info=\"" << info << "\"\n";
    }
    const std::string line = "lirik: http failed info99.ini (" + info + "): ";
    const std::string all = stderr_until(dir, dir / "settings.ini", line);
    EXPECT_NE(all.find(line), std::string::npos) << all;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);) {
        EXPECT_TRUE(l.starts_with("lirik: ")) << l;
        EXPECT_TRUE(l.find(" failed ") != std::string::npos || l.find(" refused ") != std::string::npos) << l;
        EXPECT_EQ(l.find("http get"), std::string::npos) << l;
        EXPECT_EQ(l.find("http done"), std::string::npos) << l;
    }
}

// A settings file or a catalogue can hold any bytes: the stderr shows
// them escaped, and a link's password masked.
TEST_F(DesktopCommandLine, HostileKeysAndLinksReachStderrEscapedAndMasked) {
    LoopbackServer server({});
    const std::string port = std::to_string(server.port());
    {
        std::ofstream s(dir / "settings.ini");
        s << "[settings]\n\x1b]0;owned\x07\x9b" "2J=1\n";
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma"})
            s << key << "=\"" << server.url("/none.ini?dl=1") << "\"\n";
        s << "link_info=\"http://user:secret@127.0.0.1:" << port << "/\xc2\x9b" "2J\x7finfo.ini?dl=1\"\n";
    }
    const std::string line =
        "lirik: http failed info99.ini (http://***@127.0.0.1:" + port + "/\\xc2\\x9b2J\\x7finfo.ini?dl=1): ";
    const std::string all = stderr_until(dir, dir / "settings.ini", line);
    EXPECT_NE(all.find(line), std::string::npos) << all;
    EXPECT_TRUE(all.starts_with("lirik: unknown key \\x1b]0;owned\\x07\\x9b2J in the settings file " +
                                (dir / "settings.ini").string() + "\n"))
        << all;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);) EXPECT_FALSE(lirik::testing::acts_on_terminal(l)) << l;
    EXPECT_EQ(all.find("secret"), std::string::npos) << all;

    // A file's name too, here of a settings file refused whole.
    const fs::path hostile = dir / "set\x1b]0;owned\x07.ini";
    {
        std::ofstream s(hostile);
        s << "[settings]\n";
        for (int i = 0; i <= 4096; ++i) s << "k" << i << "=1\n";
    }
    Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                          "--settings '" + hostile.string() + "' --shot-after 3 '" + (dir / "shot.png").string() + "'",
                          dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.starts_with("lirik: settings file " + dir.string() + "/set\\x1b]0;owned\\x07.ini refused: "))
        << o.err;
    std::istringstream refused(o.err);
    for (std::string l; std::getline(refused, l);) EXPECT_FALSE(lirik::testing::acts_on_terminal(l)) << l;
}

// The built-in songs need no storage: a folder that cannot be made or
// written is said in one line at the start, and the window runs on
// without a line more, however often the menu asks for the catalogue.
TEST_F(DesktopCommandLine, AStorageFolderThatCannotBeUsedIsSaidInOneLineAndTheWindowRunsOn) {
    {
        std::ofstream s(dir / "settings.ini");
        s << "[settings]\n";
        for (const char* key : {"link_judul", "link_link", "link_text", "link_algoritma", "link_info"})
            s << key << "=http://127.0.0.1:9/none?dl=1\n";
    }
    lirik::testing::UnusableFolders unusable;
    for (const auto& u : unusable.folders) {
        SCOPED_TRACE(u.name);
        fs::remove(dir / "shot.png");
        // A sanitizer build's own summary would add lines: it prints only what it finds.
        Outcome o = run_lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\"",
                              "--settings '" + (dir / "settings.ini").string() + "' --storage '" + u.path.string() +
                                  "' --shot-after 90 '" + (dir / "shot.png").string() + "'",
                              dir);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
        EXPECT_TRUE(o.err.starts_with("lirik: " + u.said)) << o.err;
        EXPECT_TRUE(o.err.ends_with("; running on without it: the built-in songs play, nothing is downloaded or kept\n"))
            << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}
