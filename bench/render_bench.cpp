// The render of one frame that draws 48 lines of lyric text, in the
// window's renderer when SDL can make one here (a display, or SDL's
// offscreen video driver), and in the software renderer on a surface that
// the headless screenshot uses, at the unit size and at twice it.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/draw_list.h"
#include "platform/fonts.h"
#include "platform/sdl/renderer.h"

using namespace lirik;

namespace {

constexpr int kLines = 48;

// 48 lines of about 40 characters. `spacing` 34 is the lyric road (most
// lines are outside the view and clipped); 10 keeps every line in view.
DrawList lyric_frame(double spacing) {
    const char* words[] = {"kau", "dan", "aku", "berjalan", "di", "bawah", "langit", "malam", "yang", "sunyi"};
    DrawList list;
    list.background = {16, 24, 48};
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        for (int k = 0; line.size() < 40; ++k) line += std::string(words[(i + k * 3) % 10]) + " ";
        list.items.push_back(DrawItem::line(15, 20 + i * spacing, line, 0,
                                            i % 4 == 0 ? Colour{255, 220, 0} : kWhite, i % 5 == 0 ? 0.6 : 1));
    }
    return list;
}

void render_frames(benchmark::State& state, SDL_Renderer* sdl, int w, int h) {
    Renderer renderer(sdl);
    const DrawList list = lyric_frame(static_cast<double>(state.range(0)));
    renderer.draw(list, w, h);  // fills the glyph cache
    SDL_RenderFlush(sdl);
    for (auto _ : state) {
        renderer.draw(list, w, h);
        SDL_RenderFlush(sdl);  // runs the queued drawing
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    state.SetLabel(info.name);
}

void render_on_surface(benchmark::State& state, int w, int h) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(SDL_CreateSoftwareRenderer(surface.get()),
                                                                      SDL_DestroyRenderer);
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    render_frames(state, sdl.get(), w, h);
}

void BM_Render48LinesSurface(benchmark::State& state) { render_on_surface(state, 850, 500); }
// Twice the unit size: glyphs rasterised at 58 px and more pixels to fill.
void BM_Render48LinesSurface1700(benchmark::State& state) { render_on_surface(state, 1700, 1000); }

SDL_Window* g_window = nullptr;
SDL_Renderer* g_window_renderer = nullptr;

void BM_Render48LinesWindow(benchmark::State& state) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_window_renderer, &w, &h);
    render_frames(state, g_window_renderer, w, h);
}

// A window renderer as run_window makes one: accelerated, else software.
bool open_window() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_window = SDL_CreateWindow("Lirik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 850, 500, 0);
    if (!g_window) return false;
    g_window_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_window_renderer) g_window_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    return g_window_renderer != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    Fonts::shared();  // load the fonts outside the timing
    benchmark::RegisterBenchmark("BM_Render48LinesSurface", BM_Render48LinesSurface)
        ->Arg(34)
        ->Arg(10)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Render48LinesSurface1700", BM_Render48LinesSurface1700)
        ->Arg(34)
        ->Arg(10)
        ->Unit(benchmark::kMicrosecond);
    if (open_window())
        benchmark::RegisterBenchmark("BM_Render48LinesWindow", BM_Render48LinesWindow)
            ->Arg(34)
            ->Arg(10)
            ->Unit(benchmark::kMicrosecond);
    else
        std::fprintf(stderr, "no window renderer here (%s); only the surface is measured\n", SDL_GetError());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_window_renderer) SDL_DestroyRenderer(g_window_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    SDL_Quit();
    return 0;
}
