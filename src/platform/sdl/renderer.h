#pragma once
// Turns a DrawList into pixels with an SDL_Renderer: the 850 by 500 GUI
// scaled to fit the target and letterboxed, room items through the
// frame's view, screen items in target pixels. Room items are rendered
// at the target's own resolution: glyphs are rasterised, and sprites that
// can be painted at any scale are painted, at the scale they are shown
// at, while the layout keeps the unit-size fonts' measures. Sprite
// textures and text glyphs are built on first use and kept.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.h"
#include "platform/fonts.h"
#include "platform/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace lirik {

// Where the GUI lands in a target of w by h pixels.
struct Letterbox {
    double scale = 1;     // target pixels per GUI unit
    double x = 0, y = 0;  // top-left of the GUI in the target
    double w = kGuiWidth, h = kGuiHeight;

    static Letterbox fit(int target_w, int target_h);
    double gui_x(double target_x) const { return (target_x - x) / scale; }
    double gui_y(double target_y) const { return (target_y - y) / scale; }
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole frame; does not present it.
    void draw(const DrawList& list, int target_w, int target_h);
    // Drops every cached texture (after the device lost them).
    void reset();

    SDL_Renderer* sdl() const { return sdl_; }

private:
    struct Glyph {
        bool loaded = false;
        int page = -1;         // atlas page; -1: nothing to draw (a space)
        int sx = 0, sy = 0;    // place in the page
        int w = 0, h = 0;      // the inked part of the glyph's image
        int xoff = 0, yoff = 0;  // that part's top-left relative to the pen and the line top
        int minx = 0, maxx = 0;  // ink extent relative to the pen
        double advance = 0;    // fractional pixels
    };
    // The glyphs of one font at one pixel size.
    struct FontCache {
        TTF_Font* ttf = nullptr;
        bool owned = false;  // a scaled size's face, closed with the cache
        std::array<Glyph, 128> ascii{};
        std::unordered_map<uint32_t, Glyph> other;
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        int shelf_x = 0, shelf_y = 0, shelf_h = 0;
    };
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        int cols = 1;
        int w = 1, h = 1;  // one frame's pixels
        double scale = 1;
        bool failed = false;
    };
    struct Transform;

    void draw_sprite(const DrawItem& it, const Transform& t);
    void draw_text(const DrawItem& it, const Transform& t);
    void draw_rect(const DrawItem& it, const Transform& t);
    const Glyph& glyph(FontCache& fc, uint32_t cp);
    Glyph make_glyph(TTF_Font* f, uint32_t cp);
    FontCache& font_cache(int font, int pixel_size);
    void reset_text();
    bool place_in_atlas(int w, int h, int& page, int& x, int& y);
    double line_width(int font, const std::string& text);
    SpriteTex& sprite_texture(int id, double scale);
    void build_sprite(SpriteTex& st, const SpriteDef& def, double scale);

    SDL_Renderer* sdl_;
    std::array<FontCache, kFontCount> fonts_;  // at the fonts' own sizes
    std::unordered_map<int, FontCache> scaled_fonts_;  // by font and pixel size
    std::array<std::unordered_map<std::string, double>, kFontCount> line_widths_;
    std::vector<Page> pages_;
    std::vector<SpriteTex> sprites_;         // at unit size
    std::vector<SpriteTex> scaled_sprites_;  // at the last other scale each was drawn at
    std::vector<uint32_t> scratch_;
    std::vector<const Glyph*> line_;
    int max_tex_w_ = 2048, max_tex_h_ = 2048;
    double clip_top_ = 0, clip_bottom_ = 0;  // rows the current item may touch
};

} // namespace lirik
