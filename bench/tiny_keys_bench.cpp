// A hostile catalogue: the five catalogue files each hold about 1.2
// million unique short keys (under the 16 MiB limit of a fetched INI
// file), the first key of each as a genuine catalogue has it. The app's
// own rooms on the headless services fetch them from a loopback server
// in a child process (so its bodies are not counted), frame by frame in
// real time at 30 fps, until the ten transfers have ended and the reader
// has made three more passes. Reports the app's peak resident set and its
// longest frame.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../tests/loopback_server.h"
#include "app/app.h"
#include "platform/game.h"
#include "shell/room_names.h"
#include "sim/app_run.h"
#include "sim/driver.h"

using namespace lirik;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lirik::testing::url_path;

namespace {

constexpr int kKeys = 1'200'000;

const std::pair<const char*, const char*> kFiles[] = {
    {"link_judul", "global judul.ini"},
    {"link_algoritma", "global link algoritma.ini"},
    {"link_link", "global link.ini"},
    {"link_text", "global text.ini"},
    {"link_info", "info.ini"},
};

// Section "global", the first key a real one, then kKeys tiny ones.
std::string tiny_keys(const std::string& first) {
    std::string s = "[global]\n" + first + "\n";
    s.reserve(16u << 20);
    for (int n = 0; n < kKeys; ++n) s += "k" + std::to_string(n) + "=1\n";
    return s;
}

// The loopback server in a child process; it ends when the parent closes its pipe.
struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
    int keep_ = -1;
    size_t body_bytes = 0;

    ServerProcess() {
        int to_child[2], to_parent[2];
        if (::pipe(to_child) != 0 || ::pipe(to_parent) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(to_child[1]);
            ::close(to_parent[0]);
            {
                lirik::testing::LoopbackServer server{{}};
                const std::string check = "global.judul1=\"" + Settings::defaults().check_title + "\"";
                const std::string firsts[] = {check, "global.algo1=\"http://x/a1\"", "global.link1=\"http://x/s1\"",
                                              "global.tex1=\"Satu#Dua\"", "global.info=\"Info\""};
                long long sizes[2] = {server.port(), 0};
                for (size_t i = 0; i < std::size(kFiles); ++i) {
                    std::string body = tiny_keys(firsts[i]);
                    sizes[1] = std::max<long long>(sizes[1], static_cast<long long>(body.size()));
                    server.set_route(url_path(kFiles[i].second), lirik::testing::Route{200, std::move(body)});
                }
                if (::write(to_parent[1], sizes, sizeof sizes) != sizeof sizes) ::_exit(1);
                char c;
                while (::read(to_child[0], &c, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(to_child[0]);
        ::close(to_parent[1]);
        keep_ = to_child[1];
        long long sizes[2] = {};
        if (::read(to_parent[0], sizes, sizeof sizes) == sizeof sizes) {
            port = static_cast<int>(sizes[0]);
            body_bytes = static_cast<size_t>(sizes[1]);
        }
        ::close(to_parent[0]);
    }
    ~ServerProcess() {
        if (keep_ >= 0) ::close(keep_);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

// The process's resident set: now, and its peak since the last reset.
long kb_of(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_FetchFiveFilesOfTinyKeys(benchmark::State& state) {
    ServerProcess server;
    if (server.port == 0) {
        state.SkipWithError("no server");
        return;
    }
    double longest = 0, peak_mb = 0, before_mb = 0;
    long frames = 0;
    int ended = 0;
    for (auto _ : state) {
        const fs::path dir = fs::temp_directory_path() / ("lirik-tiny-keys-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "storage");
        {
            std::ofstream s(dir / "settings.ini");
            s << "[settings]\n";
            for (const auto& [key, remote] : kFiles)
                s << key << "=\"http://127.0.0.1:" << server.port << url_path(remote) << "?dl=1\"\n";
        }
        sim::Options opt;
        opt.storage = dir / "storage";
        opt.settings = dir / "settings.ini";
        opt.seed = 1;
        reset_peak();
        {
            Game game(sim::app_services(opt));
            ended = 0;
            game.on_log = [&](std::string_view line) {
                ended += line.find(" http done ") != std::string_view::npos ||
                         line.find(" http failed ") != std::string_view::npos;
            };
            game.http().set_network_override(true);
            app::add_rooms(game);
            game.start();
            sim::Driver input(game);
            before_mb = static_cast<double>(kb_of("VmRSS:")) / 1024;
            auto next = Clock::now();
            const auto give_up = next + std::chrono::seconds(120);
            int after = 0;
            // The menu's fetcher asks twice (at its creation and in its first
            // step); then three reader passes more.
            while (after < 45 && Clock::now() < give_up) {
                auto t0 = Clock::now();
                input.frame();
                longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
                ++frames;
                if (ended >= 10) ++after;
                next += std::chrono::microseconds(33333);
                std::this_thread::sleep_until(next);
            }
            peak_mb = static_cast<double>(kb_of("VmHWM:")) / 1024;
        }
        fs::remove_all(dir);
    }
    if (ended < 10) state.SkipWithError("the ten transfers did not end within 120 s");
    state.counters["file_MB"] = static_cast<double>(server.body_bytes) / (1 << 20);
    state.counters["rss_at_start_MB"] = before_mb;
    state.counters["peak_rss_MB"] = peak_mb;
    state.counters["longest_frame_ms"] = longest * 1000;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FetchFiveFilesOfTinyKeys)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
