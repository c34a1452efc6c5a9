// The menu with its 600 online list instances, on the app's own rooms and
// headless services: the frame that enters the menu and builds the rows,
// the same entry with all 300 songs downloaded, a frame with the list
// scrolled to row 150 (alone and drawn to pixels) beside one at the
// built-in rows, the tap frame that makes the 300 streams, and the peak
// RSS; a frame with a 10 MB single-line title on screen, drawn to pixels
// too; and a catalogue of 250 titles of 15,000 CJK characters each,
// scrolled through screen by screen and drawn to pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "online_list/rows.h"
#include "platform/sdl/renderer.h"
#include "platform/text_layout.h"
#include "shell/shared_values.h"
#include "shell/room_names.h"
#include "sim/app_run.h"
#include "sim/driver.h"

using namespace lirik;

namespace {

struct Menu {
    std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("lirik-online-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;
    std::unique_ptr<sim::Driver> input;

    Menu() {
        std::filesystem::create_directories(storage);
        sim::Options opt;
        opt.storage = storage;
        opt.seed = 1;
        game = std::make_unique<Game>(sim::app_services(opt));
        // Offline: the catalogue fetcher asks for nothing, a tap makes its streams and a notice.
        game->http().set_network_override(false);
        app::add_rooms(*game);
        game->start();
        input = std::make_unique<sim::Driver>(*game);
        while (game->room_name() != rooms::kMenu) input->frame();
        input->frames(100);  // past the fade-in
    }
    ~Menu() {
        input.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }
    void view_at(double y) {
        game->view().y = y;
        input->frames(2);
    }
};

// The window's renderer drawing in software into an 850 by 500 surface.
struct SoftwareWindow {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 850, 500, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
    std::unique_ptr<Renderer> renderer = sdl ? std::make_unique<Renderer>(sdl.get()) : nullptr;

    // The menu's next frame, and its drawing.
    void frame(Menu& m) {
        m.input->frame();
        renderer->draw(m.game->draw_list(), 850, 500);
        SDL_RenderFlush(sdl.get());
    }
};

// The frame whose end enters the menu (the 600 rows built, each testing
// for its song file) and the menu's first frame, in which all 600 still
// take part before the ones away from the view leave.
void BM_MenuEntry(benchmark::State& state) {
    Menu m;
    for (auto _ : state) {
        m.game->goto_room(rooms::kMenu);
        m.input->frame();
        m.input->frame();
    }
}
BENCHMARK(BM_MenuEntry)->Unit(benchmark::kMillisecond);

// The same with all 300 songs on the device: each row also reads its
// song's timing table for the completeness mark.
void BM_MenuEntryAllDownloaded(benchmark::State& state) {
    Menu m;
    std::string table = "[global]\n";
    for (int k = 1; k <= 99; ++k)
        table += "global.algoritma" + std::to_string(k) + "=\"" + std::to_string(2.5 * k) + "\"\n";
    table += "global.algoritma100=\"500\"\n";
    for (int n = 1; n <= 300; ++n) {
        std::ofstream(m.storage / ("song" + std::to_string(n) + ".ogg"), std::ios::binary) << "ogg";
        std::ofstream(m.storage / ("algoritma" + std::to_string(n) + ".ini"), std::ios::binary) << table;
    }
    for (auto _ : state) {
        m.game->goto_room(rooms::kMenu);
        m.input->frame();
        m.input->frame();
    }
}
BENCHMARK(BM_MenuEntryAllDownloaded)->Unit(benchmark::kMillisecond);

void BM_MenuFrameAtBuiltInRows(benchmark::State& state) {
    Menu m;
    m.view_at(0);
    for (auto _ : state) m.input->frame();
}
BENCHMARK(BM_MenuFrameAtBuiltInRows)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameScrolledToRow150(benchmark::State& state) {
    Menu m;
    m.view_at(online_list::button_y(150) - 100);
    int active = 0;
    for (Instance* i : m.game->instances()) active += i->active();
    state.counters["active"] = active;
    for (auto _ : state) m.input->frame();
}
BENCHMARK(BM_MenuFrameScrolledToRow150)->Unit(benchmark::kMicrosecond);

// The same frame drawn to pixels, as the window draws it (in software).
void BM_MenuFrameScrolledToRow150Drawn(benchmark::State& state) {
    Menu m;
    m.view_at(online_list::button_y(150) - 100);
    SoftwareWindow window;
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    window.frame(m);
    for (auto _ : state) window.frame(m);
}
BENCHMARK(BM_MenuFrameScrolledToRow150Drawn)->Unit(benchmark::kMicrosecond);

// The release over a row: the tap, with its 300 fresh streams, and the rest of that frame.
void BM_TapFrame(benchmark::State& state) {
    Menu m;
    m.view_at(online_list::button_y(150) - 100);
    for (auto _ : state) {
        state.PauseTiming();
        m.input->press(791, 140);
        m.input->frame();
        m.input->release();
        state.ResumeTiming();
        m.input->frame();
    }
}
BENCHMARK(BM_TapFrame)->Unit(benchmark::kMicrosecond);

// The process's peak resident set after entering the menu, scrolling the
// whole list and tapping a row.
void BM_MenuPeakRss(benchmark::State& state) {
    Menu m;
    for (auto _ : state) {
        for (int n = 1; n <= 300; n += 5) m.view_at(online_list::button_y(n) - 100);
        m.input->tap(791, 140);
        m.input->frames(2);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MenuPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3);

double resident_mb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A hostile catalogue: title 1 is 10 MB on one line, in the live title
// file, so every pass of the reader puts it back. The menu shows its row,
// and each frame is also drawn to pixels by the window's renderer (in
// software, on a surface). Run alone for its own peak:
// --benchmark_filter=10MB.
void BM_MenuFrameWith10MBTitleOnScreen(benchmark::State& state) {
    Menu m;
    std::string title;
    const char* words[] = {"Lagu ", "yang ", "panjang ", "sekali "};
    for (size_t i = 0; title.size() < 10'000'000; ++i) title += words[i % 4];
    std::ofstream(m.storage / "global judul.ini", std::ios::binary) << "[global]\nglobal.judul1=\"" << title << "\"\n";
    const size_t length = title.size();
    std::string().swap(title);  // the app's memory is measured, not the bench's
    m.view_at(online_list::button_y(1) - 100);
    m.input->frames(16);  // a reader's pass has read it
    const Value& read = m.game->global().get(shared::judul_n(1));
    if (!read.is_text() || read.text().size() != length) {
        state.SkipWithError("the title did not reach the shared state");
        return;
    }
    SoftwareWindow window;
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) window.frame(m);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["rss_MB"] = resident_mb();
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MenuFrameWith10MBTitleOnScreen)->Unit(benchmark::kMillisecond);

// Code points of the CJK ideograph blocks, one after another.
class CjkIdeographs {
public:
    CjkIdeographs() {
        for (auto [first, last] : kBlocks) size_ += last - first + 1;
    }
    uint32_t size() const { return size_; }
    uint32_t operator[](uint32_t i) const {
        for (auto [first, last] : kBlocks) {
            if (i <= last - first) return first + i;
            i -= last - first + 1;
        }
        return 0;
    }

private:
    // Extension A, the unified block, extensions B to F, G and H.
    static constexpr std::pair<uint32_t, uint32_t> kBlocks[] = {
        {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0x20000, 0x2A6DF}, {0x2A700, 0x2EBEF}, {0x30000, 0x323AF}};
    uint32_t size_ = 0;
};

constexpr int kCjkRows = 250;
constexpr uint32_t kCjkTitleLength = 15'000;
// Frames drawn at each screen: the first, which meets its rows' titles.
constexpr int kFramesPerScreen = 1;

struct CjkRun {
    double seconds = 0;      // processor time, less hurt than wall time by a busy machine
    double wall_seconds = 0;
    double peak_rss_mb = 0;
    double slowest_screen_ms = 0;
    bool ok = false;
};

// The menu with titles 1 to 250 of 15,000 distinct ideographs each, its
// view moved down a screen at a time from the first online row to the
// 250th, each frame drawn by the window's renderer in software. Distinct
// rows take the ideographs in turn (each row the next 15,000, round the
// blocks' 97,088); repeated rows all take the same 15,000, spread evenly
// over the blocks so that their texts are as long in UTF-8.
CjkRun scroll_cjk_catalogue(bool distinct) {
    CjkRun run;
    Menu m;
    const CjkIdeographs cjk;
    {
        std::ofstream ini(m.storage / "global judul.ini", std::ios::binary);
        ini << "[global]\n";
        for (int n = 1; n <= kCjkRows; ++n) {
            std::string title;
            const uint64_t start = static_cast<uint64_t>(n - 1) * kCjkTitleLength;
            for (uint64_t i = 0; i < kCjkTitleLength; ++i)
                title += encode_utf8(distinct ? cjk[static_cast<uint32_t>((start + i) % cjk.size())]
                                              : cjk[static_cast<uint32_t>(i * cjk.size() / kCjkTitleLength)]);
            ini << "global.judul" << n << "=\"" << title << "\"\n";
        }
    }
    m.input->frames(16);  // a reader's pass has read them
    const Value& last = m.game->global().get(shared::judul_n(kCjkRows));
    if (!last.is_text() || last.text().size() < 3 * kCjkTitleLength) return run;
    SoftwareWindow window;
    if (!window.renderer) return run;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    for (double y = online_list::button_y(1) - 100; y < online_list::button_y(kCjkRows); y += kGuiHeight) {
        const auto screen = Clock::now();
        m.view_at(y);
        for (int f = 0; f < kFramesPerScreen; ++f) window.frame(m);
        run.slowest_screen_ms = std::max(
            run.slowest_screen_ms, std::chrono::duration<double, std::milli>(Clock::now() - screen).count());
    }
    run.seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    run.peak_rss_mb = static_cast<double>(u.ru_maxrss) / 1024.0;
    run.ok = true;
    return run;
}

// Each run in a child process of its own, for its own peak resident set
// (which starts from the bench's own: run it alone for the app's figures,
// --benchmark_filter=ScrollCjk). Its time is the processor time of the scrolling.
void BM_ScrollCjkCatalogue(benchmark::State& state) {
    const bool distinct = state.range(0) != 0;
    CjkRun run;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const CjkRun r = scroll_cjk_catalogue(distinct);
            const ssize_t wrote = ::write(fds[1], &r, sizeof r);
            ::_exit(wrote == sizeof r ? 0 : 1);
        }
        ::close(fds[1]);
        const ssize_t got = pid > 0 ? ::read(fds[0], &run, sizeof run) : 0;
        ::close(fds[0]);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        if (got != sizeof run || !run.ok) {
            state.SkipWithError("the run did not finish");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_rss_MB"] = run.peak_rss_mb;
    state.counters["wall_s"] = run.wall_seconds;
    state.counters["slowest_screen_ms"] = run.slowest_screen_ms;
    state.SetLabel(distinct ? "distinct rows" : "one repeated set");
}
BENCHMARK(BM_ScrollCjkCatalogue)
    ->ArgName("distinct")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
