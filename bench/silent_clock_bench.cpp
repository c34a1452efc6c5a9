// The heard clock without a sound device: the mixer on SDL's dummy driver
// plays the longest built-in song, and over a minute (after two seconds to
// settle) its position is set against the monotonic clock. Reports the
// drift in percent (positive: the song runs fast) and how far it ended
// ahead, in milliseconds. Runs in real time.
//
//   silent_clock_bench [benchmark options]
//   LIRIK_SILENT_SECONDS  how long it is measured (default 60)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "content/songs.h"
#include "platform/sdl/audio_mixer.h"

using namespace lirik;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_between(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs the frame loop's side of the mixer at its pace until `until`.
void frames_until(AudioMixer& mixer, Clock::time_point until) {
    for (auto next = Clock::now(); next < until;) {
        mixer.end_frame();
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(std::min(next, until));
    }
}

void BM_SilentClockDrift(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* env = std::getenv("LIRIK_SILENT_SECONDS");
    const int seconds = env && *env ? std::atoi(env) : 60;
    double drift = 0, ahead = 0;
    for (auto _ : state) {
        AudioMixer mixer;
        if (std::strcmp(mixer.driver(), "dummy") != 0) {
            state.SkipWithError("the dummy audio driver did not open");
            return;
        }
        const double h = mixer.play(mixer.add_asset("sound11", content::sound_file("sound11")), 0, false);
        frames_until(mixer, Clock::now() + std::chrono::seconds(2));
        const auto t0 = Clock::now();
        const double p0 = mixer.position(h);
        frames_until(mixer, t0 + std::chrono::seconds(seconds));
        const auto t1 = Clock::now();
        const double p1 = mixer.position(h);
        const double real = seconds_between(t0, t1);
        drift = (p1 - p0) / real - 1;
        ahead = (p1 - p0) - real;
    }
    state.counters["seconds"] = seconds;
    state.counters["drift_percent"] = 100 * drift;
    state.counters["ahead_ms"] = 1000 * ahead;
}

} // namespace

BENCHMARK(BM_SilentClockDrift)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
