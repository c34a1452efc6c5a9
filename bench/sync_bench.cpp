// Lyric sync: plays songs in the song room of the real app (the window
// loop, the real mixer) on SDL's "disk" audio driver, which writes what the
// device would play into a pipe we read. For each time mark it compares
// when the mark's cue is heard with when the frame that shows the mark's
// line step was drawn. BM_LyricSync plays built-in songs; BM_LyricSyncOnline
// plays online songs of the sample catalogue, as the song room serves a
// downloaded song: its stream, the timing table loaded from its file.
//
//   sync_bench [benchmark options]
//   LIRIK_SYNC_ROWS   menu rows of the songs, e.g. "16,3,8" (default: the three
//                     songs that reach their marks soonest)
//   LIRIK_SYNC_MARKS  marks to measure per song (default 34; a song runs until the last)
//   LIRIK_SYNC_ONLINE online song numbers of the sample, e.g. "3,101,201" (default: the
//                     first released song of 1-100, of 101-200 and of 201-300), all marks of each
//
// A cue is heard when the device was handed it (reads of the pipe that
// arrive within 2 ms of each other are one hand-over: the driver's writes
// can reach us in pieces) plus the device buffer the mixer's latency model
// allows for. Counters: the signed skew in ms (positive: the line moves
// after its cue is heard) as min, median, 95th percentile and worst
// (largest magnitude), the marks measured, and the most frames drawn from
// a cue's hand-over up to its line step.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/services.h"
#include "content/songs.h"
#include "online_list/shared_values.h"
#include "online_player/online_player.h"
#include "platform/audio_base.h"
#include "platform/game.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage.h"
#include "player/lyric_object.h"
#include "player/player.h"
#include "shell/shared_values.h"
#include "timing/timing.h"

using namespace lirik;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What the device was handed: the samples, and when each read of them arrived.
struct DeviceTap {
    struct Chunk {
        size_t first_frame;  // stereo frame index of the chunk's start
        double at;           // seconds since the run began
    };
    std::vector<float> left;  // channel 0
    std::vector<Chunk> chunks;

    // Seconds at which the device reached stereo frame `f`: its chunk's
    // arrival plus its place in the chunk.
    double reached(size_t f, double rate) const {
        auto it = std::upper_bound(chunks.begin(), chunks.end(), f,
                                   [](size_t v, const Chunk& c) { return v < c.first_frame; });
        const Chunk& c = *std::prev(it);
        return c.at + static_cast<double>(f - c.first_frame) / rate;
    }
};

void read_device(const std::string& fifo, Clock::time_point t0, DeviceTap& tap) {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd < 0) return;
    std::vector<char> buf(1 << 16);
    std::vector<char> pending;
    size_t frames = 0;
    double last_read = -1;
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0) break;
        const double at = seconds_since(t0);
        // A read soon after the last one is the rest of the same hand-over.
        const bool same = last_read >= 0 && at - last_read < 0.002;
        last_read = at;
        pending.insert(pending.end(), buf.begin(), buf.begin() + n);
        const size_t frame_bytes = 2 * sizeof(float);
        const size_t whole = pending.size() / frame_bytes;
        if (whole == 0) continue;
        if (!same || tap.chunks.empty()) tap.chunks.push_back({frames, at});
        for (size_t i = 0; i < whole; ++i) {
            float l;
            std::memcpy(&l, pending.data() + i * frame_bytes, sizeof l);
            tap.left.push_back(l);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole * frame_bytes));
        frames += whole;
    }
    ::close(fd);
}

// Cue onsets (frame indices): the second difference passes the bright cue and
// all but drops the low, soft tune; an onset is where it first rises over a
// share of its peak after a quiet stretch longer than a cue.
std::vector<size_t> cue_onsets(const std::vector<float>& s, double rate) {
    double peak = 0;
    for (size_t i = 2; i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i] - 2.0 * s[i - 1] + s[i - 2]));
    const double threshold = 0.25 * peak;
    const auto quiet = static_cast<size_t>(rate / 7);
    std::vector<size_t> out;
    size_t last_loud = 0;
    bool any = false;
    for (size_t i = 2; i < s.size(); ++i) {
        if (std::fabs(s[i] - 2.0 * s[i - 1] + s[i - 2]) <= threshold) continue;
        if (!any || i - last_loud > quiet) out.push_back(i - 2);
        last_loud = i;
        any = true;
    }
    return out;
}

// Drawn last in every frame: when the frame was drawn and where its view stood.
struct Probe : Instance {
    static constexpr const char* kName = "bench_sync_probe";
    struct Shown {
        double at;
        double view_y;
    };
    static inline Clock::time_point t0;
    static inline std::vector<Shown> shown;
    static inline int marks_wanted = 0;
    static inline double give_up = 0;
    void on_create() override { depth = -1e12; }
    void on_draw() override {
        shown.push_back({seconds_since(t0), game().view().y});
        // A little past the last measured step, or when the song stalls, end the run.
        const bool done = game().view().y >= marks_wanted * player::kLineStep && ++after_ > 15;
        if ((done || seconds_since(t0) > give_up) && !quit_sent_) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            quit_sent_ = true;
        }
    }
    int after_ = 0;
    bool quit_sent_ = false;
};

// The numbers of a list like "16,3,8".
std::vector<int> numbers(const std::string& list) {
    std::vector<int> out;
    for (size_t at = 0; at < list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        out.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return out;
}

// The rows named in LIRIK_SYNC_ROWS, or the three songs with `marks`
// marks or more whose first `marks` end soonest, so the run stays short.
std::vector<int> rows_to_measure(int marks) {
    std::vector<int> rows;
    if (const char* v = std::getenv("LIRIK_SYNC_ROWS"); v && *v) {
        for (int row : numbers(v)) rows.push_back(std::clamp(row, 1, 25));
        return rows;
    }
    std::vector<std::pair<double, int>> by_end;
    for (const content::Song& s : content::songs())
        if (s.marks.size() >= static_cast<size_t>(marks)) by_end.push_back({s.marks[static_cast<size_t>(marks - 1)], s.row});
    std::sort(by_end.begin(), by_end.end());
    for (size_t i = 0; i < 3; ++i) rows.push_back(by_end[i].second);
    return rows;
}

// One song to play: its marks in seconds, the song room's objects, and
// what is set before the room starts.
struct Run {
    std::vector<double> marks;
    std::vector<Placement> placements;
    std::function<void(Game&)> before;
};

// Plays one song and appends the skew of each of its first `wanted` marks.
// False (with the reason) when the run cannot be measured.
bool measure(const Run& song, int wanted, const std::filesystem::path& dir, const std::string& fifo,
             std::vector<double>& skews, long& frames_late, std::string& why) {

    {
        DeviceTap tap;
        const Clock::time_point t0 = Clock::now();
        // The disk driver opens the pipe for writing when the mixer opens the device.
        std::thread reader(read_device, fifo, t0, std::ref(tap));
        {
            Game game(app::desktop_services(dir / "storage", dir / "settings.ini"));
            RoomDef room;
            room.name = "room3";
            room.height = player::kSongRoomHeight;
            room.instances = song.placements;
            room.instances.push_back({&kind_of<Probe>(), 0, 0, {}});
            game.add_room(std::move(room));
            for (const char* name : {"room_menu", "room_load_ads5"}) {
                RoomDef r;
                r.name = name;
                game.add_room(std::move(r));
            }
            song.before(game);
            Probe::t0 = t0;
            Probe::shown.clear();
            Probe::marks_wanted = wanted;
            Probe::give_up = song.marks[static_cast<size_t>(wanted - 1)] + 20;
            game.start();
            run_window(game);
        }  // the mixer closes the device, the pipe ends
        reader.join();

        const double rate = 44100;
        std::vector<size_t> onsets = cue_onsets(tap.left, rate);
        if (onsets.size() < static_cast<size_t>(wanted)) {
            why = "found " + std::to_string(onsets.size()) + " cues, wanted " + std::to_string(wanted);
            return false;
        }
        const double latency = static_cast<double>(AudioMixer::kBufferFrames) / rate;
        for (int k = 1; k <= wanted; ++k) {
            // The cue's distance from the first one must be the marks' own.
            double off = static_cast<double>(onsets[k - 1] - onsets[0]) / rate;
            double want = song.marks[static_cast<size_t>(k - 1)] - song.marks[0];
            if (std::fabs(off - want) > 0.01) {
                why = "cue " + std::to_string(k) + " is not where its mark is";
                return false;
            }
            auto step = std::find_if(Probe::shown.begin(), Probe::shown.end(),
                                     [&](const Probe::Shown& s) { return s.view_y >= k * player::kLineStep; });
            if (step == Probe::shown.end()) {
                why = "line step " + std::to_string(k) + " never shown";
                return false;
            }
            const double cue = tap.reached(onsets[k - 1], rate);
            skews.push_back((step->at - (cue + latency)) * 1000);
            // Frames drawn after the cue reached the device, up to the one with the step.
            frames_late = std::max(frames_late, std::count_if(Probe::shown.begin(), step + 1, [&](const Probe::Shown& s) {
                                       return s.at >= cue;
                                   }));
        }
    }
    return true;
}

bool measure_song(const content::Song& song, int wanted, const std::filesystem::path& dir,
                  const std::string& fifo, std::vector<double>& skews, long& frames_late, std::string& why) {
    Run run{song.marks, player::song_room_placements(), [&](Game& game) { game.global()[song.flag] = true; }};
    return measure(run, wanted, dir, fifo, skews, frames_late, why);
}

// Online song n of the sample catalogue, as the song room serves it after
// the download and the play tap: its two files in the storage folder, its
// flags, its stream and its lyric; the loader reads the table in the room.
// Its marks are the table's up to the song's end (the spare keys lie past it).
bool measure_online(int n, const std::filesystem::path& dir, const std::string& fifo, std::vector<double>& skews,
                    long& frames_late, std::string& why) {
    const std::filesystem::path sample = LIRIK_CATALOGUE_SAMPLE_DIR;
    const std::string audio = "song" + std::to_string(n) + ".ogg", table = "algoritma" + std::to_string(n) + ".ini";
    Storage storage(dir / "storage");
    std::error_code ec;
    for (const std::string& f : {audio, table})
        std::filesystem::copy_file(sample / f, storage.path_of(f), std::filesystem::copy_options::overwrite_existing, ec);
    const std::optional<double> length = ogg_length(storage.path_of(audio));
    if (ec || !length) {
        why = "no " + audio + " in the sample (build the catalogue_sample target)";
        return false;
    }
    Run run;
    {
        Ini t(storage, table);
        for (int k = 1; k <= shared::kTimeMarks; ++k) {
            double m = t.read_real("global", "global." + shared::algoritma_n(k), 0);
            if (m >= *length) break;
            run.marks.push_back(m);
        }
    }
    std::string lyric;
    {
        Ini texts(sample / "global text.ini");
        lyric = texts.read_string("global", "global." + shared::tex_n(n), "link");
    }
    for (auto part : {timing::song_room_placements(), player::song_room_placements(),
                      online_player::song_room_placements()})
        run.placements.insert(run.placements.end(), part.begin(), part.end());
    run.before = [&](Game& game) {
        SharedState& g = game.global();
        g.set(shared::ol_n(n), true);
        g.set(shared::versi3, true);
        g.set(shared::dataada, false);
        g.set(shared::song_n(n), game.audio().create_stream(game.storage().path_of(audio)));
        g.set(shared::tex_n(n), lyric);
    };
    if (run.marks.empty()) {
        why = table + " holds no mark";
        return false;
    }
    return measure(run, static_cast<int>(run.marks.size()), dir, fifo, skews, frames_late, why);
}

double quantile(const std::vector<double>& sorted, double q) {
    double at = q * static_cast<double>(sorted.size() - 1);
    size_t i = static_cast<size_t>(at);
    if (i + 1 >= sorted.size()) return sorted.back();
    return sorted[i] + (sorted[i + 1] - sorted[i]) * (at - static_cast<double>(i));
}

// The run's folder and the device's pipe; SDL set to write the device there.
std::filesystem::path prepare_device(std::string& fifo) {
    const auto dir = std::filesystem::temp_directory_path() / ("lirik_sync_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fifo = (dir / "device.raw").string();
    ::mkfifo(fifo.c_str(), 0600);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy", 1);
    return dir;
}

void report(benchmark::State& state, const std::vector<double>& skews, long frames_late) {
    if (skews.empty()) return;
    std::vector<double> sorted = skews;
    std::sort(sorted.begin(), sorted.end());
    double worst = 0;
    for (double s : skews)
        if (std::fabs(s) > std::fabs(worst)) worst = s;
    state.counters["marks"] = static_cast<double>(skews.size());
    state.counters["min_ms"] = sorted.front();
    state.counters["median_ms"] = quantile(sorted, 0.5);
    state.counters["p95_ms"] = quantile(sorted, 0.95);
    state.counters["max_ms"] = sorted.back();
    state.counters["worst_abs_ms"] = std::fabs(worst);
    state.counters["worst_frames"] = static_cast<double>(frames_late);
}

void BM_LyricSync(benchmark::State& state) {
    const int marks = std::max(1, env_int("LIRIK_SYNC_MARKS", 34));
    std::string fifo;
    const auto dir = prepare_device(fifo);

    std::vector<double> skews;
    long frames_late = 0;
    for (auto _ : state) {
        for (int row : rows_to_measure(marks)) {
            const content::Song& song = content::songs()[static_cast<size_t>(row - 1)];
            const int wanted = std::min(marks, static_cast<int>(song.marks.size()));
            std::string why;
            if (!measure_song(song, wanted, dir, fifo, skews, frames_late, why)) {
                state.SkipWithError(("row " + std::to_string(row) + ": " + why).c_str());
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
    report(state, skews, frames_late);
}

// The online songs named in LIRIK_SYNC_ONLINE, or the first released song
// of each hundred of the sample.
std::vector<int> online_songs_to_measure() {
    if (const char* v = std::getenv("LIRIK_SYNC_ONLINE"); v && *v) return numbers(v);
    std::vector<int> out;
    Ini titles(std::filesystem::path(LIRIK_CATALOGUE_SAMPLE_DIR) / "global judul.ini");
    for (int first = 1; first <= shared::kOnlineSongs; first += 100)
        for (int n = first; n < first + 100; ++n)
            if (titles.read_string("global", "global." + shared::judul_n(n), "") != online_list::kNotReleased) {
                out.push_back(n);
                break;
            }
    return out;
}

void BM_LyricSyncOnline(benchmark::State& state) {
    const std::vector<int> songs = online_songs_to_measure();
    std::string fifo;
    const auto dir = prepare_device(fifo);

    std::vector<double> skews;
    long frames_late = 0;
    for (auto _ : state) {
        for (int n : songs) {
            std::string why;
            if (!measure_online(n, dir, fifo, skews, frames_late, why)) {
                state.SkipWithError(("online song " + std::to_string(n) + ": " + why).c_str());
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
    report(state, skews, frames_late);
}

} // namespace

BENCHMARK(BM_LyricSync)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LyricSyncOnline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
