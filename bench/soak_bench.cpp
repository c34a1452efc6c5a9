// Ten minutes of playback on a real device thread: the built-in songs one
// after another, as the app plays them, on SDL's "disk" audio driver
// (writing to /dev/null, paced by the driver in real time). Counts the
// callbacks that came a whole buffer late (a real device would have run
// dry) and the times a voice had less decoded than was asked for. Run it
// on a loaded machine to choose the device buffer.
//
//   soak_bench [benchmark options]
//   LIRIK_SOAK_SECONDS  how long (default 600)
//   LIRIK_SOAK_BUFFER   frames per callback (default the mixer's)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "content/songs.h"
#include "platform/sdl/audio_mixer.h"

using namespace lirik;

namespace {

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

void BM_Soak(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const int seconds = env_int("LIRIK_SOAK_SECONDS", 600);
    MixerOptions opt;
    opt.buffer_frames = env_int("LIRIK_SOAK_BUFFER", AudioMixer::kBufferFrames);
    long late = 0, under = 0, songs = 0;
    for (auto _ : state) {
        AudioMixer mixer(opt);
        std::vector<int> ids;
        for (const content::Song& s : content::songs())
            ids.push_back(mixer.add_asset(std::string(s.sound), content::sound_file(s.sound)));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        size_t next = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (!mixer.is_playing(ids[next % ids.size()])) {
                ++next;
                mixer.play(ids[next % ids.size()], 0, false);
                ++songs;
            }
            mixer.end_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));  // the frame loop's pace
        }
        late = mixer.late_callbacks();
        under = mixer.underruns();
    }
    state.counters["buffer"] = opt.buffer_frames;
    state.counters["late_callbacks"] = static_cast<double>(late);
    state.counters["underruns"] = static_cast<double>(under);
    state.counters["songs"] = static_cast<double>(songs);
}

} // namespace

BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
