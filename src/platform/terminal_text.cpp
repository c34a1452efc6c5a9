#include "platform/terminal_text.h"

#include <algorithm>

namespace lirik {

namespace {

// The length of the valid UTF-8 character that starts at s[i], with its
// code point; 0 when none does (a stray or overlong byte, a surrogate, a
// sequence cut short).
size_t utf8_char(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size() || b(1) < lo || b(1) > hi) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    return len;
}

// Characters that a terminal shows as nothing, or that reorder the text around them.
bool invisible(char32_t cp) {
    return cp == 0x200B || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

void hex_byte(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

} // namespace

std::string terminal_text(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = utf8_char(text, i, cp);
        if (len == 0) {
            hex_byte(out, static_cast<unsigned char>(text[i++]));
            continue;
        }
        if (cp == '\\' || (quote != '\0' && cp == static_cast<unsigned char>(quote))) {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || invisible(cp)) {
            for (size_t k = 0; k < len; ++k) hex_byte(out, static_cast<unsigned char>(text[i + k]));
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string masked_link(std::string_view url) {
    // The authority follows the scheme's colon and whatever slashes come
    // next (curl takes backslashes and a missing pair alike), and ends at
    // the path, query or fragment.
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || url.substr(0, colon).find_first_of("/?#@") != std::string_view::npos)
        return std::string(url);
    const size_t start = url.find_first_not_of("/\\", colon + 1);
    if (start == std::string_view::npos) return std::string(url);
    const size_t end = std::min(url.size(), url.find_first_of("/\\?#", start));
    const size_t at = url.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, start)) + "***" + std::string(url.substr(start + at));
}

} // namespace lirik
