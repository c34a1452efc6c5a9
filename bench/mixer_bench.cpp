// The mixer's cost for two playing streams, per second of audio: the
// decoding ahead (libvorbisfile and resampling) and the callback's mix.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "../tests/ogg_writer.h"
#include "platform/sdl/audio_mixer.h"

namespace fs = std::filesystem;
using namespace lirik;

namespace {

constexpr int kBlock = AudioMixer::kBufferFrames;
constexpr int kBlocksPerSecond = (AudioMixer::kRate + kBlock - 1) / kBlock;

struct Songs {
    fs::path dir, mono22k, stereo44k;
    Songs() {
        std::string tmpl = (fs::temp_directory_path() / "lirik-mixer-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        mono22k = dir / "mono22k.ogg";  // the built-in songs' form
        stereo44k = dir / "stereo44k.ogg";
        lirik::testing::write_tone(mono22k, 22050, 1, 20.0, 330);
        lirik::testing::write_tone(stereo44k, 44100, 2, 20.0, 330);
    }
    ~Songs() { fs::remove_all(dir); }
};

const Songs& songs() {
    static Songs s;
    return s;
}

// arg 0: 22050 Hz mono files, 1: 44100 Hz stereo. Each iteration is one
// second of audio: decoding (waited for) plus mixing, in wall time.
void BM_TwoStreamsPerSecondOfAudio(benchmark::State& state) {
    const fs::path& file = state.range(0) == 0 ? songs().mono22k : songs().stereo44k;
    AudioMixer m(MixerOptions{false, [] { return 0.0; }});
    int a = m.create_stream(file), b = m.create_stream(file);
    m.play(a, 1, true);
    m.play(b, 1, true);
    std::vector<float> out(static_cast<size_t>(kBlock) * 2);
    m.wait_decoded();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kBlocksPerSecond; ++i) {
            m.fill(out.data(), kBlock);
            m.wait_decoded();
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Wall time as a share of the audio's own duration.
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double audio = double(state.iterations()) * kBlocksPerSecond * kBlock / AudioMixer::kRate;
    state.counters["percent_of_real_time"] = 100 * spent / audio;
}
BENCHMARK(BM_TwoStreamsPerSecondOfAudio)->ArgName("stereo44k")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The callback alone: what the audio thread spends per second of audio, decoding excluded.
void BM_CallbackMixPerSecondOfAudio(benchmark::State& state) {
    AudioMixer m(MixerOptions{false, [] { return 0.0; }});
    int a = m.create_stream(songs().stereo44k), b = m.create_stream(songs().stereo44k);
    m.play(a, 1, true);
    m.play(b, 1, true);
    std::vector<float> out(static_cast<size_t>(kBlock) * 2);
    for (auto _ : state) {
        double spent = 0;
        for (int i = 0; i < kBlocksPerSecond; ++i) {
            m.wait_decoded();
            auto t0 = std::chrono::steady_clock::now();
            m.fill(out.data(), kBlock);
            spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        benchmark::DoNotOptimize(out.data());
        state.SetIterationTime(spent);
    }
}
BENCHMARK(BM_CallbackMixPerSecondOfAudio)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
