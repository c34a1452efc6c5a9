/*
 * Draws a list into a memory surface of w by h pixels with SDL's software renderer and saves that
 * surface as a PNG. A step that fails prints one line to stderr and returns false, so the file is
 * written only after the drawing has gone through.
 */
#include "platform/sdl/shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/sdl/renderer.h"
#include "platform/terminal_text.h"

namespace lirik {

bool write_shot(const DrawList& list, const std::filesystem::path& png, int w, int h) {
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "shot: bad size %dx%d\n", w, h);
        return false;
    }
    // Declared before the renderer so that it is destroyed after it: the software renderer draws
    // into this surface and must not outlive it.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) {
        std::fprintf(stderr, "shot: %s\n", SDL_GetError());
        return false;
    }
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(SDL_CreateSoftwareRenderer(surface.get()),
                                                                      SDL_DestroyRenderer);
    if (!sdl) {
        std::fprintf(stderr, "shot: %s\n", SDL_GetError());
        return false;
    }
    try {
        Renderer renderer(sdl.get());
        renderer.draw(list, w, h);
        SDL_RenderPresent(sdl.get());  // flushes the queued drawing into the surface
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shot: %s\n", e.what());
        return false;
    }
    if (IMG_SavePNG(surface.get(), png.string().c_str()) != 0) {
        std::fprintf(stderr, "shot: cannot save %s: %s\n", terminal_text(png.string()).c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace lirik
