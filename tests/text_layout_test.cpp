#include <gtest/gtest.h>

#include <string>

#include "platform/fonts.h"
#include "platform/text_layout.h"

using namespace lirik;

namespace {

std::string chars(size_t n) {
    // Words of varied widths, so the count is what matters, not the letters.
    std::string s;
    const char* words[] = {"hujan", "di", "jalan", "kota", "pagi", "mimpi"};
    for (size_t i = 0; s.size() < n; ++i) {
        if (!s.empty()) s += ' ';
        s += words[i % 6];
    }
    s.resize(n);
    if (s.back() == ' ') s.back() = 'a';
    return s;
}

TEST(Font0, MeasuresTheLyricWidths) {
    EXPECT_NEAR(Fonts::shared().width(0, std::string(47, 'm')), 820, 1);
    EXPECT_NEAR(Fonts::shared().width(0, std::string(49, 'i')), 855, 1);
}

TEST(TextLayout, LineCounts) {
    struct Case {
        std::string text;
        size_t lines;
    } cases[] = {
        {"satu#dua#tiga", 3},
        {"satu\r\ndua\r\ntiga", 3},
        {"satu\r\ndua\r\n", 2},  // a trailing break adds no line
        {"satu#dua#", 2},
        {chars(47), 1},
        {chars(47) + "\r\n" + chars(47), 2},
        {chars(49), 2},
        {chars(57), 2},
        {chars(57) + "#" + chars(20), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(layout_lines(0, c.text, 845).size(), c.lines) << c.text;
}

TEST(TextLayout, WrapsBetweenWordsAndKeepsLongWordsWhole) {
    auto lines = layout_lines(0, std::string(60, 'x') + " ab", 845);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(60, 'x'));
    EXPECT_EQ(lines[1].text, "ab");
    for (auto& l : layout_lines(0, chars(57), 845)) EXPECT_LE(l.width, 845);
}

TEST(TextLayout, PlacesLinesBySeparationAndAlignment) {
    auto placed = place_text(0, "ab#abcd", 425, 310, 50, 845, 1, 1, HAlign::Centre, VAlign::Top);
    ASSERT_EQ(placed.size(), 2u);
    double w2 = Fonts::shared().width(0, "ab");
    double w4 = Fonts::shared().width(0, "abcd");
    EXPECT_DOUBLE_EQ(placed[0].x, 425 - w2 / 2);
    EXPECT_DOUBLE_EQ(placed[1].x, 425 - w4 / 2);
    EXPECT_DOUBLE_EQ(placed[0].y, 310);
    EXPECT_DOUBLE_EQ(placed[1].y, 360);
    auto scaled = place_text(0, "ab", 0, 0, -1, -1, 2, 2, HAlign::Right, VAlign::Top);
    EXPECT_DOUBLE_EQ(scaled[0].x, -2 * w2);
}

// A text is laid out up to its first 64 KiB, on a whole character: a
// 10 MB line costs what a long one does.
TEST(TextLayout, LaysOutAtMostTheFirst64KiB) {
    const std::string huge = chars(10'000'000);
    auto lines = layout_lines(0, huge, -1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, huge.substr(0, 65536));
    EXPECT_EQ(layout_lines(0, huge.substr(0, 65536), -1)[0].text.size(), 65536u);

    // A character that would be cut in two is left out whole ("\xc3\xa9" is two bytes).
    const std::string accented = std::string(65535, 'a') + "\xc3\xa9" + std::string(100, 'a');
    EXPECT_EQ(layout_lines(0, accented, -1)[0].text, std::string(65535, 'a'));

    // Wrapped, the lines stop there too.
    size_t laid = 0;
    for (const TextLine& l : layout_lines(0, huge, 845)) laid += l.text.size() + 1;
    EXPECT_LE(laid, 65536u + 1);
    EXPECT_GT(laid, 65536u - 100);

    auto placed = place_text(0, huge, 0, 0, -1, -1, 1, 1, HAlign::Left, VAlign::Top);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].text.size(), 65536u);
}

// Many long texts, each laid out once: the layouts kept hold at most
// 8 MiB of text, and a text laid out again after they were dropped is
// laid out as before.
TEST(TextLayout, KeepsAtMost8MiBOfLayouts) {
    const std::string words = chars(60'000);
    const auto first = layout_lines(1, "0 " + words, -1);
    for (int n = 1; n < 80; ++n) {
        layout_lines(1, std::to_string(n) + " " + words, -1);
        EXPECT_LE(layout_cache_bytes(), 8u << 20) << n;
    }
    const auto again = layout_lines(1, "0 " + words, -1);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].text, first[i].text);
        EXPECT_EQ(again[i].width, first[i].width);
    }
}

} // namespace
