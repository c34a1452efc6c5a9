// gen_audio: makes one built-in song's sound.
//   gen_audio <marks file> <menu row> <out.ogg>
//   gen_audio --stanzas <stanza file> <seed row> <out.ogg>
// The second form makes a stanza object's sound: a bell where each stanza
// window opens, lasting until 8 s after the last window closes.
// A soft synthesised tune (pad chords, arpeggio, bass) with a short bright
// bell at every time mark, so that a listener hears each line step. The
// tune keeps to low frequencies and soft attacks so that the bells stand
// out, to the ear and to the tests. The sound lasts until 8 s after the
// last mark; 22,050 Hz mono Ogg Vorbis. The menu row varies key and tempo.
#include "ogg_encoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTail = 8.0;  // seconds after the last mark
constexpr double kTwoPi = 2 * std::numbers::pi;

std::vector<double> read_marks(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<double> marks;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        char* end = nullptr;
        double v = std::strtod(line.c_str(), &end);
        if (end == line.c_str() || *end != '\0' || !(v >= 0) || (!marks.empty() && v <= marks.back()))
            throw std::runtime_error(std::string(path) + ": bad mark '" + line + "'");
        marks.push_back(v);
    }
    if (marks.empty()) throw std::runtime_error(std::string(path) + ": no marks");
    return marks;
}

// Each line of a stanza file: windows "low-high" separated by spaces, a
// tab, the text. Gives the window openings in time order and, as the
// last value, where the last window closes.
std::vector<double> read_stanza_cues(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<double> opens;
    double closes = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::string windows = line.substr(0, line.find('\t'));
        const char* p = windows.c_str();
        while (*p) {
            char* end = nullptr;
            double low = std::strtod(p, &end);
            if (end == p || *end != '-') throw std::runtime_error(std::string(path) + ": bad window in '" + line + "'");
            p = end + 1;
            double high = std::strtod(p, &end);
            if (end == p || !(high > low)) throw std::runtime_error(std::string(path) + ": bad window in '" + line + "'");
            opens.push_back(low);
            closes = std::max(closes, high);
            p = *end == ' ' ? end + 1 : end;
        }
    }
    if (opens.empty()) throw std::runtime_error(std::string(path) + ": no windows");
    std::sort(opens.begin(), opens.end());
    opens.push_back(closes);
    return opens;
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// Adds a sine note with a touch of its octave, a raised-cosine attack and
// an exponential decay, so that the tune never clicks.
void add_note(std::vector<float>& out, double start, double length, double hz, double amp, double attack,
              double decay) {
    auto first = static_cast<long>(start * kRate);
    auto count = static_cast<long>(length * kRate);
    long release = kRate / 20;
    for (long i = 0; i < count; ++i) {
        long n = first + i;
        if (n < 0 || n >= static_cast<long>(out.size())) continue;
        double t = static_cast<double>(i) / kRate;
        double env = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : std::exp(-(t - attack) / decay);
        if (i > count - release) env *= static_cast<double>(count - i) / release;
        double ph = kTwoPi * hz * t;
        out[n] += static_cast<float>(amp * env * (std::sin(ph) + 0.15 * std::sin(2 * ph)));
    }
}

void add_tune(std::vector<float>& out, int row) {
    const double root = 48 + (row * 5) % 12;  // C3 .. B3
    const double bpm = 70 + (row * 7) % 24;
    const double beat = 60.0 / bpm;
    // I V vi IV, vi IV I V or I vi IV V, by row.
    static const int kProgressions[3][4] = {{0, 7, 9, 5}, {9, 5, 0, 7}, {0, 9, 5, 7}};
    const int* prog = kProgressions[row % 3];
    const double total = static_cast<double>(out.size()) / kRate;
    for (int bar = 0; bar * 4 * beat < total; ++bar) {
        double t0 = bar * 4 * beat;
        double chord = root + prog[bar % 4];
        bool minor = prog[bar % 4] == 9;
        double third = chord + (minor ? 3 : 4), fifth = chord + 7;
        for (double n : {chord, third, fifth}) add_note(out, t0, 4 * beat + 0.3, midi_hz(n), 0.025, 0.5, 6.0);
        add_note(out, t0, 2 * beat, midi_hz(chord - 12), 0.05, 0.03, 0.8);
        add_note(out, t0 + 2 * beat, 2 * beat, midi_hz(chord - 12), 0.04, 0.03, 0.8);
        static const int kArp[8] = {0, 1, 2, 1, 0, 1, 2, 3};
        for (int k = 0; k < 8; ++k) {
            double tones[4] = {chord + 12, third + 12, fifth + 12, chord + 24};
            add_note(out, t0 + k * beat / 2, beat / 2 + 0.2, midi_hz(tones[kArp[k]]), 0.035, 0.015, 0.25);
        }
    }
    // Fade in and out.
    const long in = 2 * kRate, fade = 4 * kRate, size = static_cast<long>(out.size());
    for (long n = 0; n < size; ++n) {
        double g = 1;
        if (n < in) g = static_cast<double>(n) / in;
        if (n > size - fade) g = std::min(g, static_cast<double>(size - n) / fade);
        out[n] *= static_cast<float>(g);
    }
}

// A 30 ms bell that starts at full strength on the mark's own sample.
void add_cue(std::vector<float>& out, double at) {
    static const double kPartials[3][2] = {{2793.8, 1.0}, {4186.0, 0.45}, {5587.7, 0.25}};  // F7, C8, F8
    const long first = std::lround(at * kRate), count = kRate * 30 / 1000, taper = kRate * 5 / 1000;
    for (long i = 0; i < count; ++i) {
        long n = first + i;
        if (n >= static_cast<long>(out.size())) break;
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / 0.009);
        if (i > count - taper) env *= static_cast<double>(count - i) / taper;
        double s = 0;
        for (const auto& p : kPartials) s += p[1] * std::cos(kTwoPi * p[0] * t);
        out[n] += static_cast<float>(0.3 * env * s);
    }
}

void encode(const std::vector<float>& pcm, int row, const std::string& path) {
    // A fixed serial per row: the same marks give the same file.
    bool ok = lirik::ogg::write(path, kRate, 1, static_cast<long>(pcm.size()),
                                [&](int, long i) { return pcm[static_cast<size_t>(i)]; }, 0x6c69726b + row);
    if (!ok) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

} // namespace

int main(int argc, char** argv) {
    const bool stanzas = argc == 5 && std::strcmp(argv[1], "--stanzas") == 0;
    if (argc != 4 && !stanzas) {
        std::fprintf(stderr, "usage: gen_audio <marks file> <menu row> <out.ogg>\n"
                             "       gen_audio --stanzas <stanza file> <seed row> <out.ogg>\n");
        return 2;
    }
    char** args = stanzas ? argv + 1 : argv;
    try {
        std::vector<double> cues = stanzas ? read_stanza_cues(args[1]) : read_marks(args[1]);
        // A stanza sound lasts past its last window, which bears no bell.
        const double end = cues.back();
        if (stanzas) cues.pop_back();
        int row = std::atoi(args[2]);
        std::vector<float> pcm(static_cast<size_t>(std::lround((end + kTail) * kRate)), 0.0f);
        add_tune(pcm, row);
        for (double m : cues) add_cue(pcm, m);
        // Written aside and renamed, so that a stopped build leaves no half file.
        std::string out = args[3], part = out + ".part";
        encode(pcm, row, part);
        if (std::rename(part.c_str(), out.c_str()) != 0) throw std::runtime_error("cannot rename to " + out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
