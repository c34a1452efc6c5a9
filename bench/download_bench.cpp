// A 20 MB download from a loopback server: our HTTP service against the
// curl command line fetching the same file in the same run, and the
// longest frame of a 30 fps loop that polls while a download runs; and the
// test of a song's audio in the frame that ends its download.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "../tests/loopback_server.h"
#include "../tests/recording_sink.h"
#include "content/songs.h"
#include "platform/audio_base.h"
#include "platform/http_curl.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/storage.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace lirik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kBytes = 20u << 20;

struct Setup {
    fs::path dir;
    lirik::testing::LoopbackServer server;
    Setup() : server(routes()) {
        std::string tmpl = (fs::temp_directory_path() / "lirik-download-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~Setup() { fs::remove_all(dir); }
    static std::map<std::string, lirik::testing::Route> routes() {
        std::mt19937 rng(3);
        std::string body(kBytes, '\0');
        for (char& c : body) c = static_cast<char>(rng());
        return {{"/song.ogg", lirik::testing::Route{200, std::move(body)}}};
    }
    std::string url() const { return server.url("/song.ogg?dl=1"); }
};

Setup& setup() {
    static Setup s;
    return s;
}

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The curl command line, started without a shell; false when it failed.
bool run_curl(const std::string& url, const fs::path& out) {
    std::string o = out.string();
    const char* argv[] = {"curl", "-s", "-f", "-o", o.c_str(), url.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Download {
    double seconds = 0;
    double longest_poll = 0;  // seconds
    bool ok = false;
};

// One download through the service; poll_every is the frame loop's period.
Download download(std::chrono::microseconds poll_every) {
    HttpCurl http(std::make_shared<Storage>(setup().dir));
    lirik::testing::RecordingSink sink;
    http.set_sink(&sink);
    Download d;
    auto t0 = Clock::now();
    auto next = t0;
    http.get_file(setup().url(), "song1.ogg", HttpKind::Song);
    while (http.pending() > 0 && seconds_since(t0) < 60) {
        auto p0 = Clock::now();
        http.poll();
        d.longest_poll = std::max(d.longest_poll, seconds_since(p0));
        next += poll_every;
        std::this_thread::sleep_until(next);
    }
    d.seconds = seconds_since(t0);
    d.ok = !sink.events.empty() && sink.events.back()["status"].real() == 0;
    return d;
}

// Each iteration fetches the file with curl, then with the service polled
// every millisecond, so that both see the same machine at the same time.
void BM_Download20MBAgainstCurl(benchmark::State& state) {
    double curl_total = 0, ours_total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!run_curl(setup().url(), setup().dir / "curl.out")) {
            state.SkipWithError("the curl command line failed or is missing");
            return;
        }
        double curl_s = seconds_since(t0);
        Download d = download(std::chrono::microseconds(1000));
        if (!d.ok) {
            state.SkipWithError("download failed");
            return;
        }
        curl_total += curl_s;
        ours_total += d.seconds;
        state.SetIterationTime(d.seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
    state.counters["curl_MB/s"] = double(state.iterations()) * kBytes / (1 << 20) / curl_total;
    state.counters["ours_MB/s"] = double(state.iterations()) * kBytes / (1 << 20) / ours_total;
    state.counters["ratio_to_curl"] = curl_total / ours_total;
}
BENCHMARK(BM_Download20MBAgainstCurl)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// A 30 fps loop polling while the download runs: the longest frame spent in poll().
void BM_FrameLoopDuringDownload(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        Download d = download(std::chrono::microseconds(33333));
        if (!d.ok) {
            state.SkipWithError("download failed");
            return;
        }
        longest = std::max(longest, d.longest_poll);
        state.SetIterationTime(d.longest_poll);
    }
    state.counters["longest_frame_ms"] = longest * 1000;
}
BENCHMARK(BM_FrameLoopDuringDownload)->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);

// A real song, built-in song 16's audio (about 0.4 MB): whether its
// stream is whole, read from the file's tail, then the whole test with the
// open that learns its length.
const fs::path& real_song() {
    static const fs::path p = content::sound_file("sound25");
    return p;
}

void BM_SongStreamWhole(benchmark::State& state) {
    for (auto _ : state)
        if (!ogg_stream_whole(real_song())) state.SkipWithError("the song's stream is not whole");
}
BENCHMARK(BM_SongStreamWhole)->Unit(benchmark::kMicrosecond);

void BM_SongOpensAsOgg(benchmark::State& state) {
    AudioMixer mixer(MixerOptions{false, {}});
    for (auto _ : state)
        if (!mixer.opens_as_ogg(real_song())) state.SkipWithError("the song does not open");
}
BENCHMARK(BM_SongOpensAsOgg)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
