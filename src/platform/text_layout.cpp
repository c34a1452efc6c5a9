#include "platform/text_layout.h"

#include <unordered_map>

#include "platform/fonts.h"

namespace lirik {

namespace {

// Splits at '#' and at CR LF (a lone LF or CR breaks too).
std::vector<std::string_view> hard_lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#' || c == '\n' || c == '\r') {
            out.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A break at the very end leaves no line of its own: such a text draws
    // exactly as it would without the break.
    if (start < text.size() || out.empty()) out.push_back(text.substr(start));
    return out;
}

void wrap_line(const Fonts& f, int font, std::string_view line, double wrap, std::vector<TextLine>& out) {
    if (wrap < 0 || f.width(font, line) <= wrap) {
        out.push_back({std::string(line), f.width(font, line)});
        return;
    }
    // Greedy by words: the line grows while it fits; a word that alone is
    // wider than the width stands on a line of its own.
    std::string cur;
    size_t i = 0;
    while (i < line.size()) {
        size_t sp = line.find(' ', i);
        std::string_view word = line.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = cur.empty() ? std::string(word) : cur + " " + std::string(word);
        if (!cur.empty() && f.width(font, candidate) > wrap) {
            out.push_back({cur, f.width(font, cur)});
            cur = std::string(word);
        } else {
            cur = std::move(candidate);
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
    }
    out.push_back({cur, f.width(font, cur)});
}

// The part of a text that is laid out, ending on a whole character.
std::string_view shown_part(std::string_view text) {
    if (text.size() <= kMaxLaidOutBytes) return text;
    size_t end = kMaxLaidOutBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

struct Key {
    int font;
    double wrap;
    std::string text;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<std::string>{}(k.text) ^ (std::hash<double>{}(k.wrap) * 31) ^ static_cast<size_t>(k.font);
    }
};

// Texts drawn every frame are mostly constants: their layouts are kept,
// up to this many and this much text (theirs and their lines'), then all
// dropped. A text may be 64 KiB long; this holds many screens of those.
constexpr size_t kMaxLayouts = 4096;
constexpr size_t kMaxLayoutBytes = 8u << 20;

struct LayoutCache {
    std::unordered_map<Key, std::vector<TextLine>, KeyHash> layouts;
    size_t bytes = 0;
};
LayoutCache& layout_cache() {
    static LayoutCache cache;
    return cache;
}

} // namespace

std::vector<TextLine> layout_lines(int font, std::string_view text, double wrap_width) {
    LayoutCache& cache = layout_cache();
    text = shown_part(text);
    Key key{font, wrap_width, std::string(text)};
    if (auto it = cache.layouts.find(key); it != cache.layouts.end()) return it->second;
    const Fonts& f = Fonts::shared();
    std::vector<TextLine> out;
    for (auto line : hard_lines(text)) wrap_line(f, font, line, wrap_width, out);
    size_t bytes = key.text.size();
    for (const TextLine& l : out) bytes += l.text.size();
    if (cache.layouts.size() > kMaxLayouts || cache.bytes + bytes > kMaxLayoutBytes) {
        cache.layouts.clear();
        cache.bytes = 0;
    }
    cache.layouts.emplace(std::move(key), out);
    cache.bytes += bytes;
    return out;
}

size_t layout_cache_bytes() { return layout_cache().bytes; }

std::string encode_utf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::vector<PlacedLine> place_text(int font, std::string_view text, double x, double y, double sep, double wrap_width,
                                   double xscale, double yscale, HAlign h, VAlign v) {
    auto lines = layout_lines(font, text, wrap_width);
    double step = (sep < 0 ? Fonts::shared().line_height(font) : sep) * yscale;
    double total = step * static_cast<double>(lines.size());
    double top = y;
    if (v == VAlign::Middle) top = y - total / 2;
    if (v == VAlign::Bottom) top = y - total;
    std::vector<PlacedLine> out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        double w = lines[i].width * xscale;
        double lx = x;
        if (h == HAlign::Centre) lx = x - w / 2;
        if (h == HAlign::Right) lx = x - w;
        out.push_back({std::move(lines[i].text), lx, top + step * static_cast<double>(i)});
    }
    return out;
}

} // namespace lirik
