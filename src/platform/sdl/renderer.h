#pragma once
// Turns a DrawList into pixels with an SDL_Renderer: the 850 by 500 GUI
// scaled to fit the target and letterboxed, room items through the
// frame's view, screen items in target pixels. Room items are rendered
// at the target's own resolution: glyphs are rasterised, and sprites that
// can be painted at any scale are painted, at the scale they are shown
// at, while the layout keeps the unit-size fonts' measures. Sprite
// textures are built on first use and kept. A glyph is measured on first
// use, and its image is made only when it is drawn inside the target;
// both are kept in a store of bounded size that starts over when full.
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

    // What the text stores hold now, and how many glyph images were made
    // since the renderer was.
    struct TextStore {
        size_t glyphs = 0;      // glyphs measured, over all fonts and sizes
        int pages = 0;          // atlas pages
        size_t line_bytes = 0;  // text of the measured lines, over all fonts
        size_t images_made = 0;  // since the renderer was made
    };
    TextStore text_store() const { return {glyphs_, static_cast<int>(pages_.size()), line_bytes_, images_made_}; }

private:
    // Kept small, as the store holds many: the image's figures lie within
    // one atlas page, so 16 bits hold them.
    struct Glyph {
        float advance = 0;           // fractional pixels (whole 32nds)
        int minx = 0, maxx = 0;      // ink extent relative to the pen
        unsigned image_gen = 0;      // the atlas generation its image was made in; 0: none yet
        int16_t page = -1;           // atlas page; -1: nothing to draw (a space)
        uint16_t sx = 0, sy = 0;     // place in the page
        uint16_t w = 0, h = 0;       // the inked part of the glyph's image
        int16_t xoff = 0, yoff = 0;  // that part's top-left relative to the pen and the line top
        bool measured = false;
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
    // A glyph of the line being drawn, by value: the store may start over
    // while the line is measured.
    struct LineGlyph {
        uint32_t cp;
        float advance;
        int minx, maxx;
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
    Glyph& measured(FontCache& fc, uint32_t cp);
    const Glyph& with_image(FontCache& fc, uint32_t cp);
    void measure(TTF_Font* f, uint32_t cp, Glyph& g);
    void make_image(TTF_Font* f, uint32_t cp, Glyph& g);
    FontCache& font_cache(int font, int pixel_size);
    void reset_text();
    void forget_glyphs();
    void reset_atlas();
    bool place_in_atlas(int w, int h, int& page, int& x, int& y);
    double line_width(int font, const std::string& text);
    SpriteTex& sprite_texture(int id, double scale);
    void build_sprite(SpriteTex& st, const SpriteDef& def, double scale);

    SDL_Renderer* sdl_;
    std::array<FontCache, kFontCount> fonts_;  // at the fonts' own sizes
    std::unordered_map<int, FontCache> scaled_fonts_;  // by font and pixel size
    std::array<std::unordered_map<std::string, double>, kFontCount> line_widths_;
    size_t line_bytes_ = 0;  // of the lines in line_widths_
    std::vector<Page> pages_;
    std::vector<SpriteTex> sprites_;         // at unit size
    std::vector<SpriteTex> scaled_sprites_;  // at the last other scale each was drawn at
    std::vector<uint32_t> scratch_;
    std::vector<LineGlyph> line_;
    size_t glyphs_ = 0;       // measured glyphs in all the font caches
    unsigned atlas_gen_ = 1;  // counts the atlas's fresh starts
    size_t images_made_ = 0;
    Colour text_colour_;      // of the text item being drawn, for pages made meanwhile
    uint8_t text_alpha_ = 255;
    int max_tex_w_ = 2048, max_tex_h_ = 2048;
    double clip_left_ = 0, clip_right_ = 0;  // columns the current item may touch
    double clip_top_ = 0, clip_bottom_ = 0;  // rows the current item may touch
};

} // namespace lirik
