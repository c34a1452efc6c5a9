// The menu with its 600 online list instances, on the app's own rooms and
// headless services: the frame that enters the menu and builds the rows,
// the same entry with all 300 songs downloaded, a frame with the list
// scrolled to row 150 beside one at the built-in rows, the tap frame that
// makes the 300 streams, and the peak RSS; and a frame with a 10 MB
// single-line title on screen, drawn to pixels too.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "online_list/rows.h"
#include "platform/sdl/renderer.h"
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
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 850, 500, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(SDL_CreateSoftwareRenderer(surface.get()),
                                                                      SDL_DestroyRenderer);
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Renderer renderer(sdl.get());
    for (auto _ : state) {
        m.input->frame();
        renderer.draw(m.game->draw_list(), 850, 500);
        SDL_RenderFlush(sdl.get());
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["rss_MB"] = resident_mb();
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MenuFrameWith10MBTitleOnScreen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
