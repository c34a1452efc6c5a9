// The desktop program's command line as a user meets it: what it cannot
// run with is said in one line, with the exit status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs lirik with the environment's display variables as given; one that
// runs on is stopped after 20 s (status 124).
Outcome lirik(const std::string& env, const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr";
    const std::string cmd = "timeout 20 env " + env + " '" + std::string(LIRIK_BIN_DIR) + "/lirik' --storage '" +
                            (dir / "store").string() + "' " + args + " </dev/null >/dev/null 2>'" + err.string() + "'";
    Outcome o;
    int w = std::system(cmd.c_str());
    if (WIFEXITED(w)) o.status = WEXITSTATUS(w);
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    o.err = ss.str();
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
        Outcome o = lirik("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "--settings '" + file + "'", dir);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.err, "lirik: cannot read the settings file " + file + "\n");
    }
}

TEST_F(DesktopCommandLine, NoDisplayIsSaidInOneLineWithStatus1) {
    Outcome o = lirik("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "", dir);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.err, "lirik: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
}
