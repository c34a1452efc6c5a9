#include "platform/fonts.h"

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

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
} // namespace

const char* Fonts::file_of(int font) { return kSpecs[font].file; }
int Fonts::size_of(int font) { return kSpecs[font].size; }

Fonts::Fonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    for (int i = 0; i < kFontCount; ++i) {
        std::string path = std::string(LIRIK_FONT_DIR) + "/" + kSpecs[i].file;
        fonts_[i] = TTF_OpenFont(path.c_str(), kSpecs[i].size);
        if (!fonts_[i]) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
        TTF_SetFontHinting(fonts_[i], kSpecs[i].hinting ? TTF_HINTING_NORMAL : TTF_HINTING_NONE);
        TTF_SetFontKerning(fonts_[i], 0);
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

double Fonts::line_height(int font) const { return TTF_FontHeight(ttf(font)); }

} // namespace lirik
