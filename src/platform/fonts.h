#pragma once
// The app's fonts, loaded through SDL2_ttf in every backend so that text
// measures the same headless and in the window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // A new face of a font at another pixel size, set up as the font is;
    // the caller closes it. Null when it cannot be opened.
    static TTF_Font* open(int font, int pixel_size);
    static const char* file_of(int font);
    static int size_of(int font);

    // Text in one of the DejaVu faces (bold or not) at any pixel size, as
    // the coverage of its glyphs, for art painted by code. Empty when the
    // face cannot be opened or the text not rendered.
    struct Mask {
        int w = 0, h = 0;
        std::vector<uint8_t> alpha;  // w * h, row by row
    };
    static std::optional<Mask> render_mask(std::string_view utf8, bool bold, int size);

private:
    TTF_Font* fonts_[kFontCount] = {};
};

} // namespace lirik
