#pragma once
// Small OGG Vorbis files made on the spot for the audio tests and benchmarks.
#include "../tools/ogg_encoder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>

namespace lirik::testing {

// sample(channel, frame) in [-1, 1].
inline bool write_ogg(const std::filesystem::path& file, int rate, int channels, double seconds,
                      const std::function<float(int, long)>& sample) {
    return ogg::write(file, rate, channels, std::lround(seconds * rate), sample);
}

// A sine tone at half amplitude.
inline bool write_tone(const std::filesystem::path& file, int rate, int channels, double seconds,
                       double hz = 441) {
    return write_ogg(file, rate, channels, seconds, [=](int, long i) {
        return 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    });
}

} // namespace lirik::testing
