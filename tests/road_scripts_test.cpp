// Roads through the app's own rooms: every lirik-sim script under
// tests/roads/ runs headless. In a script, a line "#> TEXT" expects an
// output line containing TEXT after the previous match, a line "#! TEXT"
// forbids any such line, and each `shot` must leave an image behind. A line
// "#serve sample" serves the built sample catalogue on a loopback port of
// the road's own, and the road's settings link there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue_support.h"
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
    bool serve = false;
    std::istringstream lines(script.str());
    for (std::string l; std::getline(lines, l);) {
        if (l == "#serve sample") serve = true;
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
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::remove(dir.parent_path() / (dir.filename().string() + ".ini"), ec);
        }
    } cleanup{opt.storage};
    opt.seed = 11;
    // Never the default port, where someone may serve a catalogue: the
    // links go to the road's own server, or nowhere.
    std::unique_ptr<lirik::testing::LoopbackServer> server;
    if (serve) {
        if (!std::filesystem::exists(catalogue_test::sample_dir() / "global judul.ini"))
            GTEST_SKIP() << "the sample catalogue is not built";
        server = std::make_unique<lirik::testing::LoopbackServer>(std::map<std::string, lirik::testing::Route>{});
        catalogue_test::serve_sample(*server);
    }
    const std::filesystem::path settings = opt.storage.parent_path() / (opt.storage.filename().string() + ".ini");
    std::ofstream s(settings);
    s << "[settings]\n";
    for (const auto& [key, remote] : {std::pair{"link_judul", "global judul.ini"}, {"link_link", "global link.ini"},
                                      {"link_text", "global text.ini"}, {"link_algoritma", "global link algoritma.ini"},
                                      {"link_info", "info.ini"}})
        s << key << "="
          << (server ? server->url(catalogue_test::url_path(remote) + "?dl=1") : "http://127.0.0.1:9/none?dl=1") << "\n";
    s.close();
    opt.settings = settings;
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

INSTANTIATE_TEST_SUITE_P(SimScripts, Road, ::testing::ValuesIn(road_scripts()),
                         [](const auto& info) { return info.param.stem().string(); });

} // namespace
