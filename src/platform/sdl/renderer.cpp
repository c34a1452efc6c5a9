#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/sprite.h"
#include "platform/text_layout.h"

namespace lirik {

namespace {

constexpr int kPageSize = 1024;
constexpr int kPad = 1;  // keeps linear filtering from bleeding into neighbours
// The most atlas pages (4 MiB each) glyph images are kept in; a glyph
// image that finds them full starts the atlas over, empty.
constexpr size_t kMaxAtlasPages = 4;
// The most glyphs measured and kept, over all fonts and sizes, before the
// store starts over: room for all the CJK ideographs (about 97,000), so a
// text in them is measured once; about 60 bytes each.
constexpr size_t kMaxGlyphs = 131072;
// Pixels a glyph's image may reach past the ink its metrics give; a glyph
// that comes this near the target is rasterised.
constexpr int kInkMargin = 2;
// Longest cache of measured lines per font before it is dropped wholesale;
// and the most text the caches of all fonts hold before they all are (a
// line may be 64 KiB long; this holds many screens of the longest).
constexpr size_t kMaxCachedLines = 4096;
constexpr size_t kMaxCachedLineBytes = 4u << 20;
// Advances are measured over a run of copies of the glyph, so their
// fractions survive SDL_ttf's whole-pixel results.
constexpr int kAdvanceRun = 32;
// Glyph sizes kept beside the fonts' own before the glyphs are all dropped
// (a window being resized passes through many sizes).
constexpr size_t kMaxScaledFonts = 4 * kFontCount;

uint8_t to_byte(double a) { return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0)); }

// Decodes one code point; bad bytes read as U+FFFD and advance by one.
uint32_t next_code_point(const std::string& s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

// A destination rectangle with a possibly negative size, made positive
// with the flip it implies.
SDL_RendererFlip normalise(SDL_FRect& r) {
    int flip = SDL_FLIP_NONE;
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

// Gives the fully transparent pixels next to painted ones their
// neighbour's colour: a filtered texture then blends an edge towards its
// own colour, not towards black.
void bleed_edges(uint32_t* px, int w, int h) {
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && (px[y * w + x] >> 24) != 0; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[y * w + x];
            if (p >> 24) continue;
            const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (opaque(nx[k], ny[k])) {
                    p = px[ny[k] * w + nx[k]] & 0x00ffffffu;
                    break;
                }
        }
}

} // namespace

Letterbox Letterbox::fit(int target_w, int target_h) {
    Letterbox lb;
    if (target_w <= 0 || target_h <= 0) return lb;
    lb.scale = std::min(target_w / kGuiWidth, target_h / kGuiHeight);
    lb.w = kGuiWidth * lb.scale;
    lb.h = kGuiHeight * lb.scale;
    // Whole-pixel offsets keep a 1:1 GUI crisp.
    lb.x = std::floor((target_w - lb.w) / 2);
    lb.y = std::floor((target_h - lb.h) / 2);
    return lb;
}

// Maps item coordinates to target pixels.
struct Renderer::Transform {
    double ox = 0, oy = 0;  // target position of the origin
    double vx = 0, vy = 0;  // item coordinates of the origin
    double sx = 1, sy = 1;  // target pixels per item unit
    double x(double v) const { return ox + (v - vx) * sx; }
    double y(double v) const { return oy + (v - vy) * sy; }
    // Target pixels per unit that glyphs and sprites are made for.
    double raster() const { return std::max(std::abs(sx), std::abs(sy)); }
};

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    if (!sdl_) throw std::invalid_argument("Renderer needs an SDL_Renderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.max_texture_width > 0) {
        max_tex_w_ = info.max_texture_width;
        max_tex_h_ = info.max_texture_height;
    } else {
        // The software renderer reports no limit.
        max_tex_w_ = max_tex_h_ = 16384;
    }
}

Renderer::~Renderer() { reset(); }

void Renderer::reset() {
    for (auto* list : {&sprites_, &scaled_sprites_}) {
        for (auto& s : *list)
            if (s.tex) SDL_DestroyTexture(s.tex);
        list->clear();
    }
    reset_text();
    for (auto& w : line_widths_) w.clear();
    line_bytes_ = 0;
}

void Renderer::reset_text() {
    for (auto& [key, fc] : scaled_fonts_)
        if (fc.owned && fc.ttf) TTF_CloseFont(fc.ttf);
    scaled_fonts_.clear();
    for (auto& f : fonts_) f = FontCache{};
    glyphs_ = 0;
    reset_atlas();
}

// The faces stay open. SDL destroys no texture before it has drawn what
// is queued from it, so the glyphs already drawn in this frame stand.
void Renderer::forget_glyphs() {
    auto forget = [](FontCache& fc) {
        fc.ascii.fill(Glyph{});
        std::unordered_map<uint32_t, Glyph>().swap(fc.other);
    };
    for (auto& fc : fonts_) forget(fc);
    for (auto& [key, fc] : scaled_fonts_) forget(fc);
    glyphs_ = 0;
    reset_atlas();
}

void Renderer::reset_atlas() {
    for (auto& p : pages_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    pages_.clear();
    ++atlas_gen_;
}

void Renderer::draw(const DrawList& list, int target_w, int target_h) {
    const Letterbox lb = Letterbox::fit(target_w, target_h);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);

    const SDL_Rect gui{static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(std::lround(lb.w)),
                       static_cast<int>(std::lround(lb.h))};
    const Colour bg = list.background;
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(sdl_, &gui);

    const ViewRect& v = list.view;
    const double vw = v.w > 0 ? v.w : kGuiWidth, vh = v.h > 0 ? v.h : kGuiHeight;
    const Transform room{lb.x, lb.y, v.x, v.y, lb.scale * kGuiWidth / vw, lb.scale * kGuiHeight / vh};
    const Transform screen{};

    // Room items stay inside the GUI; screen items (ads overlays) cover the whole target.
    enum class Clip { None, Gui } clip = Clip::None;
    for (const DrawItem& it : list.items) {
        if (it.alpha <= 0) continue;
        Clip want = it.screen ? Clip::None : Clip::Gui;
        if (want != clip) {
            SDL_RenderSetClipRect(sdl_, want == Clip::Gui ? &gui : nullptr);
            clip = want;
        }
        clip_left_ = want == Clip::Gui ? gui.x : 0;
        clip_right_ = want == Clip::Gui ? gui.x + gui.w : target_w;
        clip_top_ = want == Clip::Gui ? gui.y : 0;
        clip_bottom_ = want == Clip::Gui ? gui.y + gui.h : target_h;
        const Transform& t = it.screen ? screen : room;
        switch (it.kind) {
        case DrawItem::Kind::Sprite: draw_sprite(it, t); break;
        case DrawItem::Kind::Text: draw_text(it, t); break;
        case DrawItem::Kind::Rect: draw_rect(it, t); break;
        }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::draw_rect(const DrawItem& it, const Transform& t) {
    SDL_FRect r{static_cast<float>(t.x(it.x)), static_cast<float>(t.y(it.y)), static_cast<float>(it.w * t.sx),
                static_cast<float>(it.h * t.sy)};
    normalise(r);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, it.colour.r, it.colour.g, it.colour.b, to_byte(it.alpha));
    SDL_RenderFillRectF(sdl_, &r);
}

// ---- sprites

void Renderer::build_sprite(SpriteTex& st, const SpriteDef& def, double scale) {
    st.scale = scale;
    const int w = def.width_at(scale), h = def.height_at(scale), n = std::max(1, def.frames);
    st.w = w;
    st.h = h;
    // All frames in one texture, in rows when a single strip would be too wide.
    st.cols = std::clamp(max_tex_w_ / w, 1, n);
    const int rows = (n + st.cols - 1) / st.cols;
    if (w > max_tex_w_ || rows * h > max_tex_h_) {
        if (scale == 1) std::fprintf(stderr, "sprite %s is too large for a texture\n", def.name.c_str());
        st.failed = true;
        return;
    }
    st.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, st.cols * w, rows * h);
    if (!st.tex) {
        std::fprintf(stderr, "sprite %s: %s\n", def.name.c_str(), SDL_GetError());
        st.failed = true;
        return;
    }
    SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(st.tex, SDL_ScaleModeLinear);
    for (int f = 0; f < n; ++f) {
        scratch_.assign(static_cast<size_t>(w) * h, 0);
        def.paint_at(scratch_.data(), f, scale);
        if (scale != 1) bleed_edges(scratch_.data(), w, h);
        SDL_Rect dst{(f % st.cols) * w, (f / st.cols) * h, w, h};
        SDL_UpdateTexture(st.tex, &dst, scratch_.data(), w * 4);
    }
}

Renderer::SpriteTex& Renderer::sprite_texture(int id, double scale) {
    const SpriteDef& def = Sprites::get(id);
    const size_t i = static_cast<size_t>(id);
    if (scale != 1 && def.scalable()) {
        if (i >= scaled_sprites_.size()) scaled_sprites_.resize(i + 1);
        SpriteTex& st = scaled_sprites_[i];
        if (st.scale != scale) {
            if (st.tex) SDL_DestroyTexture(st.tex);
            st = SpriteTex{};
            build_sprite(st, def, scale);
        }
        if (st.tex) return st;
        // Too large at this scale: the unit-size image, stretched.
    }
    if (i >= sprites_.size()) sprites_.resize(i + 1);
    SpriteTex& st = sprites_[i];
    if (!st.tex && !st.failed) build_sprite(st, def, 1);
    return st;
}

void Renderer::draw_sprite(const DrawItem& it, const Transform& t) {
    if (it.sprite_id < 0 || it.sprite_id >= Sprites::count()) return;
    SpriteTex& st = sprite_texture(it.sprite_id, t.raster());
    if (!st.tex) return;
    const SpriteDef& def = Sprites::get(it.sprite_id);
    const int w = std::max(1, def.width), h = std::max(1, def.height), n = std::max(1, def.frames);
    const int f = ((it.frame % n) + n) % n;
    const SDL_Rect src{(f % st.cols) * st.w, (f / st.cols) * st.h, st.w, st.h};
    const double left = it.x - def.xorigin * it.xscale, top = it.y - def.yorigin * it.yscale;
    SDL_FRect dst{static_cast<float>(t.x(left)), static_cast<float>(t.y(top)),
                  static_cast<float>(w * it.xscale * t.sx), static_cast<float>(h * it.yscale * t.sy)};
    const SDL_RendererFlip flip = normalise(dst);
    SDL_SetTextureColorMod(st.tex, it.colour.r, it.colour.g, it.colour.b);
    SDL_SetTextureAlphaMod(st.tex, to_byte(it.alpha));
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl_, st.tex, &src, &dst);
    else
        SDL_RenderCopyExF(sdl_, st.tex, &src, &dst, 0, nullptr, flip);
}

// ---- text

bool Renderer::place_in_atlas(int w, int h, int& page, int& x, int& y) {
    const int size = std::min({kPageSize, max_tex_w_, max_tex_h_});
    if (w + kPad > size || h + kPad > size) return false;
    auto fits = [&](Page& p) {
        if (p.shelf_x + w + kPad > size) {  // next shelf
            p.shelf_y += p.shelf_h;
            p.shelf_x = 0;
            p.shelf_h = 0;
        }
        if (p.shelf_y + h + kPad > size) return false;
        x = p.shelf_x;
        y = p.shelf_y;
        p.shelf_x += w + kPad;
        p.shelf_h = std::max(p.shelf_h, h + kPad);
        return true;
    };
    if (!pages_.empty() && fits(pages_.back())) {
        page = static_cast<int>(pages_.size()) - 1;
        return true;
    }
    if (pages_.size() >= kMaxAtlasPages) reset_atlas();
    Page p;
    p.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!p.tex) return false;
    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(p.tex, text_colour_.r, text_colour_.g, text_colour_.b);
    SDL_SetTextureAlphaMod(p.tex, text_alpha_);
    std::vector<uint32_t> clear(static_cast<size_t>(size) * size, 0);
    SDL_UpdateTexture(p.tex, nullptr, clear.data(), size * 4);
    pages_.push_back(p);
    page = static_cast<int>(pages_.size()) - 1;
    return fits(pages_.back());
}

void Renderer::measure(TTF_Font* f, uint32_t cp, Glyph& g) {
    g.measured = true;
    const std::string one = encode_utf8(cp);
    std::string run;
    for (int i = 0; i < kAdvanceRun; ++i) run += one;
    int rw = 0, rh = 0;
    if (TTF_SizeUTF8(f, run.c_str(), &rw, &rh) == 0) g.advance = static_cast<float>(rw) / kAdvanceRun;

    int miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(f, cp, &g.minx, &g.maxx, &miny, &maxy, &adv);
}

void Renderer::make_image(TTF_Font* f, uint32_t cp, Glyph& g) {
    g.image_gen = atlas_gen_;
    g.page = -1;
    ++images_made_;
    // The glyph is drawn once in white; colour and alpha come from texture modulation.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != s) SDL_FreeSurface(s);
    if (!argb) return;

    // Only the inked box is kept: blending the empty rest costs the software renderer dearly.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int page = -1, sx = 0, sy = 0;
    // Placing may start the atlas over: the glyph's image is then the first of the new one.
    if (x1 >= 0 && place_in_atlas(w, h, page, sx, sy)) {
        g.image_gen = atlas_gen_;
        g.page = static_cast<int16_t>(page);
        g.sx = static_cast<uint16_t>(sx);
        g.sy = static_cast<uint16_t>(sy);
        g.w = static_cast<uint16_t>(w);
        g.h = static_cast<uint16_t>(h);
        // SDL_ttf shifts a glyph that reaches left of its pen into the image.
        g.xoff = static_cast<int16_t>(std::min(0, g.minx) + x0);
        g.yoff = static_cast<int16_t>(y0);
        const SDL_Rect dst{sx, sy, w, h};
        const auto* first = static_cast<const uint8_t*>(argb->pixels) + y0 * argb->pitch + x0 * 4;
        SDL_UpdateTexture(pages_[static_cast<size_t>(page)].tex, &dst, first, argb->pitch);
    }
    SDL_FreeSurface(argb);
}

Renderer::Glyph& Renderer::measured(FontCache& fc, uint32_t cp) {
    if (cp < 128 && fc.ascii[cp].measured) return fc.ascii[cp];
    if (cp >= 128)
        if (auto it = fc.other.find(cp); it != fc.other.end()) return it->second;
    if (glyphs_ >= kMaxGlyphs) forget_glyphs();
    Glyph& g = cp < 128 ? fc.ascii[cp] : fc.other[cp];
    measure(fc.ttf, cp, g);
    ++glyphs_;
    return g;
}

const Renderer::Glyph& Renderer::with_image(FontCache& fc, uint32_t cp) {
    Glyph& g = measured(fc, cp);
    if (g.image_gen != atlas_gen_) make_image(fc.ttf, cp, g);
    return g;
}

Renderer::FontCache& Renderer::font_cache(int font, int pixel_size) {
    FontCache& unit = fonts_[static_cast<size_t>(font)];
    if (!unit.ttf) unit.ttf = Fonts::shared().ttf(font);
    if (pixel_size == Fonts::size_of(font)) return unit;
    const int key = pixel_size * kFontCount + font;
    if (auto it = scaled_fonts_.find(key); it != scaled_fonts_.end()) return it->second;
    TTF_Font* f = Fonts::open(font, pixel_size);
    if (!f) return unit;
    if (scaled_fonts_.size() >= kMaxScaledFonts) {
        reset_text();
        fonts_[static_cast<size_t>(font)].ttf = Fonts::shared().ttf(font);
    }
    FontCache& fc = scaled_fonts_[key];
    fc.ttf = f;
    fc.owned = true;
    return fc;
}

double Renderer::line_width(int font, const std::string& text) {
    auto& cache = line_widths_[static_cast<size_t>(font)];
    if (auto it = cache.find(text); it != cache.end()) return it->second;
    if (line_bytes_ + text.size() > kMaxCachedLineBytes) {
        for (auto& c : line_widths_) c.clear();
        line_bytes_ = 0;
    }
    if (cache.size() >= kMaxCachedLines) {
        for (const auto& [line, w] : cache) line_bytes_ -= line.size();
        cache.clear();
    }
    const double w = Fonts::shared().width(font, text);
    cache.emplace(text, w);
    line_bytes_ += text.size();
    return w;
}

void Renderer::draw_text(const DrawItem& it, const Transform& t) {
    if (it.text.empty()) return;
    const int font = std::clamp(it.font, 0, kFontCount - 1);
    // Lines of a long text that lie outside the view cost nothing.
    const double top = t.y(it.y), bottom = top + Fonts::shared().line_height(font) * it.yscale * t.sy;
    if (std::max(top, bottom) < clip_top_ || std::min(top, bottom) > clip_bottom_) return;
    // Glyphs rasterised at the size they are shown at; k turns their pixels into units.
    const int unit_size = Fonts::size_of(font);
    const double raster = t.raster();
    const int pixel_size = raster == 1 ? unit_size : std::max(1, static_cast<int>(std::lround(unit_size * raster)));
    FontCache& fc = font_cache(font, pixel_size);
    const double k = fc.owned ? static_cast<double>(unit_size) / pixel_size : 1.0;
    line_.clear();
    double pen = 0, left = 0, right = 0;
    for (size_t i = 0; i < it.text.size();) {
        const uint32_t cp = next_code_point(it.text, i);
        const Glyph& g = measured(fc, cp);
        line_.push_back({cp, g.advance, g.minx, g.maxx});
        left = std::min(left, pen + g.minx * k);
        right = std::max(right, pen + g.maxx * k);
        pen += g.advance * k;
    }
    // SDL_ttf measures a line from its leftmost ink (when that reaches left
    // of the pen) to its rightmost ink or pen end, and the layout uses that
    // width: the line starts at its leftmost ink, and its advances are
    // spread so that the whole line is exactly as wide as measured.
    const double overhang = -left + std::max(0.0, right - pen);
    const double fit = pen > 0 ? std::max(0.0, line_width(font, it.text) - overhang) / pen : 1;

    text_colour_ = it.colour;
    text_alpha_ = to_byte(it.alpha);
    for (auto& p : pages_) {
        SDL_SetTextureColorMod(p.tex, text_colour_.r, text_colour_.g, text_colour_.b);
        SDL_SetTextureAlphaMod(p.tex, text_alpha_);
    }
    const double kx = it.xscale * t.sx, ky = it.yscale * t.sy;
    const double x0 = t.x(it.x) - left * kx, y0 = t.y(it.y);
    pen = 0;
    for (const LineGlyph& lg : line_) {
        // Only a glyph that reaches into the target gets an image; the rest only move the pen.
        const double at = x0 + pen * fit * kx;
        const double ink_left = at + (std::min(0, lg.minx) - kInkMargin) * k * kx;
        const double ink_right = at + (std::max(lg.maxx, static_cast<int>(std::ceil(lg.advance))) + kInkMargin) * k * kx;
        if (std::max(ink_left, ink_right) >= clip_left_ && std::min(ink_left, ink_right) <= clip_right_) {
            const Glyph& g = with_image(fc, lg.cp);
            if (g.page >= 0) {
                const SDL_Rect src{g.sx, g.sy, g.w, g.h};
                SDL_FRect dst{static_cast<float>(std::round(x0 + (pen * fit + g.xoff * k) * kx)),
                              static_cast<float>(std::round(y0 + g.yoff * k * ky)),
                              static_cast<float>(g.w * k * kx), static_cast<float>(g.h * k * ky)};
                const SDL_RendererFlip flip = normalise(dst);
                SDL_Texture* tex = pages_[static_cast<size_t>(g.page)].tex;
                if (flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(sdl_, tex, &src, &dst);
                else
                    SDL_RenderCopyExF(sdl_, tex, &src, &dst, 0, nullptr, flip);
            }
        }
        pen += lg.advance * k;
    }
}

} // namespace lirik
