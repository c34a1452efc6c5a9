// Roads through the app's own rooms: every lirik-sim script under
// tests/roads/ runs headless. In a script, a line "#> TEXT" expects an
// output line containing TEXT after the previous match, a line "#! TEXT"
// forbids any such line, and each `shot` must leave an image behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell_support.h"
#include "sim/app_run.h"

using namespace lirik;

namespace {

std::vector<std::filesystem::path> road_scripts() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LIRIK_TEST_DIR) / "roads"))
        if (e.path().extension() == ".sim") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class Road : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(Road, OutputMeetsTheScriptsExpectations) {
    std::ifstream file(GetParam());
    ASSERT_TRUE(file) << GetParam();
    std::stringstream script;
    script << file.rdbuf();

    std::vector<std::string> expect, forbid, shots;
    std::istringstream lines(script.str());
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("#> ", 0) == 0) expect.push_back(l.substr(3));
        if (l.rfind("#! ", 0) == 0) forbid.push_back(l.substr(3));
        if (l.rfind("shot ", 0) == 0) shots.push_back(l.substr(5));
    }
    ASSERT_FALSE(expect.empty()) << "a road without expectations";

    sim::Options opt;
    // The process id too: several worktrees run these roads at once.
    opt.storage = std::filesystem::temp_directory_path() /
                  ("lirik-road-" + std::to_string(::getpid()) + "-" + GetParam().stem().string());
    std::filesystem::remove_all(opt.storage);
    std::filesystem::create_directories(opt.storage);
    opt.settings = shell_test::settings_without_catalogue(opt.storage);
    struct Cleanup {
        std::filesystem::path dir, settings;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::remove(settings, ec);
        }
    } cleanup{opt.storage, *opt.settings};
    opt.seed = 11;
    // Shots go to docs/ of the folder the script runs in: a scratch one here.
    const std::filesystem::path scratch = opt.storage / "run";
    std::filesystem::create_directories(scratch / "docs");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    std::istringstream in(script.str());
    std::ostringstream out, err;
    int status = sim::run_app(in, out, err, opt);
    std::filesystem::current_path(was);
    ASSERT_EQ(status, 0) << err.str() << out.str();
    for (const std::string& shot : shots) EXPECT_GT(std::filesystem::file_size(scratch / shot), 1000u) << shot;

    std::vector<std::string> output;
    std::istringstream os(out.str());
    for (std::string l; std::getline(os, l);) output.push_back(l);
    size_t at = 0;
    for (const std::string& e : expect) {
        while (at < output.size() && output[at].find(e) == std::string::npos) ++at;
        ASSERT_LT(at, output.size()) << "expected, in order: " << e << "\n--- output:\n" << out.str();
        ++at;
    }
    for (const std::string& f : forbid)
        for (const std::string& o : output) EXPECT_EQ(o.find(f), std::string::npos) << "forbidden: " << f;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Road, ::testing::ValuesIn(road_scripts()),
                         [](const auto& info) { return info.param.stem().string(); });

} // namespace
