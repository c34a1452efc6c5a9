#pragma once
// Small OGG Vorbis files made on the spot for the audio tests and benchmarks.
#include "../tools/ogg_encoder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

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

// Where each page of an OGG body starts, walked by the pages' own
// lengths; stops at the first bytes that are no page header.
inline std::vector<size_t> ogg_page_starts(const std::string& ogg) {
    std::vector<size_t> starts;
    for (size_t at = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0;) {
        const size_t segments = static_cast<unsigned char>(ogg[at + 26]);
        if (at + 27 + segments > ogg.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[at + 27 + i]);
        starts.push_back(at);
        at += 27 + segments + body;
    }
    return starts;
}

// Where the first page of audio of an OGG Vorbis body starts: the first
// page past the headers, whose granule position is above 0.
inline size_t first_audio_page(const std::string& ogg) {
    for (size_t at : ogg_page_starts(ogg)) {
        long long granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(ogg[at + 6 + i]);
        if (granule > 0) return at;
    }
    return std::string::npos;
}

// Copies an OGG file with the channel count and rate of its identification
// header replaced, as a crafted file would have them; the page checksum is
// made anew so the file still reads as well formed. False when `from` does
// not start with a Vorbis identification page.
inline bool write_with_header(const std::filesystem::path& from, const std::filesystem::path& to, int channels,
                              uint32_t rate) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::string bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
    std::fclose(in);
    // Page header of 27 bytes and a one-segment table, then the 30-byte packet:
    // type 1, "vorbis", version, channels (byte 11), rate (bytes 12 to 15, little-endian).
    if (bytes.size() < 58 || bytes.compare(0, 4, "OggS") != 0 || bytes[26] != 1 || bytes.compare(29, 6, "vorbis") != 0)
        return false;
    bytes[28 + 11] = static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) bytes[28 + 12 + i] = static_cast<char>((rate >> (8 * i)) & 0xFF);
    size_t page = 27 + 1 + static_cast<unsigned char>(bytes[27]);
    for (int i = 22; i < 26; ++i) bytes[i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < page; ++i) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace lirik::testing
