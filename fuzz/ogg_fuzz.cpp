// OGG files as a download may bring them: tested as a download's end
// tests them (its stream whole, from the file's tail), opened, measured and
// decoded by the real mixer (no device) and by the simulated audio, with a
// bound on the blocks mixed so no input can keep a run going.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_base.h"
#include "platform/headless/sim_audio.h"
#include "platform/sdl/audio_mixer.h"

namespace {

constexpr int kMaxBlocks = 64;  // about 1.5 s of sound per input

const std::filesystem::path& input_file() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("lirik-ogg-fuzz-" + std::to_string(::getpid()) + ".ogg");
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lirik::AudioMixer mixer(lirik::MixerOptions{false, {}});
    static std::vector<float> out(static_cast<size_t>(lirik::AudioMixer::kBufferFrames) * 2);
    const std::filesystem::path& file = input_file();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    (void)lirik::ogg_length(file);
    lirik::SimAudio sim;
    (void)sim.opens_as_ogg(file);
    int s = sim.create_stream(file);
    sim.play(s, 1, false);
    sim.end_frame();

    int stream = mixer.create_stream(file);
    mixer.play(stream, 1, false);
    for (int b = 0; b < kMaxBlocks && mixer.is_playing(stream); ++b) {
        mixer.wait_decoded();
        mixer.fill(out.data(), lirik::AudioMixer::kBufferFrames);
        mixer.end_frame();
    }
    mixer.destroy_stream(stream);
    return 0;
}
