#pragma once
// The app's fonts, loaded through SDL2_ttf in every backend so that text
// measures the same headless and in the window.
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace lirik {

inline constexpr int kFontCount = 6;  // font0 .. font5

class Fonts {
public:
    // Throws std::runtime_error when a font file cannot be opened.
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    static Fonts& shared();  // loaded once per process

    double width(int font, std::string_view utf8) const;  // unscaled, room units
    double line_height(int font) const;                   // the font's default line separation
    TTF_Font* ttf(int font) const;
    static const char* file_of(int font);
    static int size_of(int font);

private:
    TTF_Font* fonts_[kFontCount] = {};
};

} // namespace lirik
