#pragma once
// Text layout: '#' and CR LF break lines, a wrap width breaks between
// words (a word wider than the width stands alone), and each line is
// aligned on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirik {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLine {
    std::string text;
    double width = 0;  // unscaled
};

// The most of a text that is laid out and drawn: far more than a room
// shows at any font, so a text of any length costs what a long one does.
// Only the drawing stops there; the text stays whole wherever it is kept.
inline constexpr size_t kMaxLaidOutBytes = 64 * 1024;

// Splits into drawn lines. wrap_width < 0 means no wrapping. Widths are unscaled.
std::vector<TextLine> layout_lines(int font, std::string_view text, double wrap_width);

// The text that the layouts kept hold now, theirs and their lines'.
size_t layout_cache_bytes();

// The UTF-8 bytes of a code point.
std::string encode_utf8(uint32_t cp);

struct PlacedLine {
    std::string text;
    double x = 0, y = 0;  // top-left, room units, scale applied
};

// Places the lines of a text drawn at (x, y) with the given separation
// (< 0: the font's line height), wrap width and scale.
std::vector<PlacedLine> place_text(int font, std::string_view text, double x, double y, double sep,
                                   double wrap_width, double xscale, double yscale, HAlign h, VAlign v);

} // namespace lirik
