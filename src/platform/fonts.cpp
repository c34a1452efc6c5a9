#include "platform/fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace lirik {

namespace {
struct FontSpec {
    const char* file;
    int size;
    bool hinting;
};
// font0 is the lyric font: a monospace face whose advance makes any 47
// characters 820 units wide and any 49 characters 855, so the built-in
// lyrics wrap exactly at their long lines with a wrap width of 845.
constexpr FontSpec kSpecs[kFontCount] = {
    {"DejaVuSansMono.ttf", 29, false},  // font0: lyrics
    {"DejaVuSans.ttf", 24, true},       // font1: menu labels
    {"DejaVuSans.ttf", 20, true},       // font2
    {"DejaVuSans-Bold.ttf", 18, true},  // font3: download percentage
    {"DejaVuSans.ttf", 22, true},       // font4: notices
    {"DejaVuSans-Bold.ttf", 26, true},  // font5: waiting screens
};
// A face of one of the font folder's files; null when it cannot be opened.
TTF_Font* open_file(const char* file, int pixel_size) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string path = std::string(LIRIK_FONT_DIR) + "/" + file;
    return TTF_OpenFont(path.c_str(), pixel_size);
}
// Faces art is painted with; art painted at many window sizes would open
// ever more of them, so past this many they are all closed.
constexpr size_t kMaxArtFaces = 32;
TTF_Font* open_face(bool bold, int size) {
    static std::map<std::pair<bool, int>, TTF_Font*> cache;  // used only while a mask is made
    auto key = std::make_pair(bold, size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kMaxArtFaces) {
        for (auto& [k, f] : cache) TTF_CloseFont(f);
        cache.clear();
    }
    TTF_Font* f = open_file(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", size);
    if (f) cache.emplace(key, f);
    return f;
}
} // namespace

const char* Fonts::file_of(int font) { return kSpecs[font].file; }
int Fonts::size_of(int font) { return kSpecs[font].size; }

TTF_Font* Fonts::open(int font, int pixel_size) {
    if (font < 0 || font >= kFontCount || pixel_size <= 0) return nullptr;
    TTF_Font* f = open_file(kSpecs[font].file, pixel_size);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, kSpecs[font].hinting ? TTF_HINTING_NORMAL : TTF_HINTING_NONE);
    TTF_SetFontKerning(f, 0);
    return f;
}

Fonts::Fonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    for (int i = 0; i < kFontCount; ++i) {
        fonts_[i] = open(i, kSpecs[i].size);
        if (!fonts_[i])
            throw std::runtime_error(std::string("cannot open font ") + LIRIK_FONT_DIR + "/" + kSpecs[i].file + ": " +
                                     TTF_GetError());
    }
}

Fonts::~Fonts() {
    for (auto* f : fonts_)
        if (f) TTF_CloseFont(f);
}

Fonts& Fonts::shared() {
    static Fonts f;
    return f;
}

TTF_Font* Fonts::ttf(int font) const {
    if (font < 0 || font >= kFontCount) font = 0;
    return fonts_[font];
}

double Fonts::width(int font, std::string_view utf8) const {
    if (utf8.empty()) return 0;
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(ttf(font), s.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::optional<Fonts::Mask> Fonts::render_mask(std::string_view utf8, bool bold, int size) {
    TTF_Font* font = open_face(bold, size);
    if (!font) return std::nullopt;
    std::string s(utf8);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return std::nullopt;
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return std::nullopt;
    Mask m;
    m.w = surf->w;
    m.h = surf->h;
    m.alpha.resize(static_cast<size_t>(m.w) * m.h);
    SDL_LockSurface(surf);
    for (int y = 0; y < surf->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
        for (int x = 0; x < surf->w; ++x) m.alpha[static_cast<size_t>(y) * m.w + x] = (row[x] >> 24) & 0xff;
    }
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    return m;
}

double Fonts::line_height(int font) const { return TTF_FontHeight(ttf(font)); }

} // namespace lirik
