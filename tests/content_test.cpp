// The built-in songs' content against the counts and bounds the player
// relies on: one drawn lyric line per time mark, marks in order, texts in
// the two break forms, labels in menu form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/songs.h"
#include "platform/text_layout.h"

namespace {

using lirik::content::Song;

// One row per song. text_lines counts the pieces between breaks and long_lines those that wrap
// once in the layout, so their sum is the number of drawn lines: row 18 has 21 + 4 = 25, which is
// also its number of marks.
struct Expected {
    int row;
    const char* flag;
    const char* lyric_object;
    const char* sound;
    int priority;
    int text_lines;
    bool ends_with_break;
    bool hash_breaks;
    int long_lines;
    int marks;
    double first_mark;
    double last_mark;
    const char* title;  // taken from the lyric object's name; nullptr where the name gives none
};

// The row picks the song and names the test, so each must be unique and lie in 1 to 25. The marks
// column adds up to 602 for rows 1 to 20 and 197 for the rest; ContentSet checks the same totals,
// so a changed count has to change there too.
const Expected kExpected[] = {
    {1, "menutupmata", "sampai_menutup_mata", "sound10", 10, 35, false, false, 0, 35, 12.9, 276.09, "Sampai Menutup Mata"},
    {2, "adaband", "ada_band", "sound11", 0, 45, false, false, 0, 45, 37.61, 307.89, nullptr},
    {3, "mainhati", "main_hati", "sound12", 10, 25, true, false, 0, 25, 18.94, 189.77, "Main Hati"},
    {4, "tevrin", "tevrin_mimpi", "sound13", 0, 27, false, false, 1, 28, 14.74, 219.64, "Mimpi"},
    {5, "kumbro", "kumbro_hampa", "sound14", 0, 23, true, false, 0, 23, 18.14, 219.78, "Hampa"},
    {6, "pemilik", "armada_pemilik_hati", "sound15", 0, 23, true, false, 0, 23, 22.14, 180.8, "Pemilik Hati"},
    {7, "hargai", "armada_hargai_aku", "sound16", 0, 31, false, false, 0, 31, 27.51, 238.88, "Hargai Aku"},
    {8, "katakan", "armada_katakan_sejujurnya", "sound17", 0, 31, false, false, 0, 31, 22.4, 203.04, "Katakan Sejujurnya"},
    {9, "pergi", "armada_pergi", "sound18", 0, 20, true, false, 0, 24, 18.2, 201.37, "Pergi"},
    {10, "casandra", "casandra_cinta_terbaik", "sound19", 0, 24, false, false, 0, 24, 21.64, 220.24, "Cinta Terbaik"},
    {11, "wunel", "wunel_sakitnya", "sound20", 0, 27, false, false, 0, 27, 13.97, 220.24, "Sakitnya"},
    {12, "dadali", "dadali_disaat_mencintaimu", "sound21", 10, 30, false, false, 1, 31, 12.87, 229.68, "Disaat Mencintaimu"},
    {13, "holbet", "holbet_setia", "sound22", 0, 38, false, false, 0, 38, 19.74, 266.42, "Setia"},
    {14, "jovrak", "jovrak_kehilangan", "sound23", 0, 24, false, false, 0, 24, 22.57, 216.88, "Kehilangan"},
    {15, "cobalahmengerti", "cobalah_mengerti", "sound24", 10, 32, false, false, 0, 32, 16.17, 247.62, "Cobalah Mengerti"},
    {16, "gigiya", "ya_ya_ya", "sound25", 10, 34, false, false, 0, 34, 10.67, 186.87, "Ya Ya Ya"},
    {17, "trobel", "tetap_dalam_jiwa", "sound26", 0, 33, false, false, 1, 34, 14.37, 207.64, "Tetap Dalam Jiwa"},
    {18, "last", "last_tulang_rusuk", "sound27", 0, 21, false, false, 4, 25, 24.64, 218.54, "Tulang Rusuk"},
    {19, "skorin", "skorin_perahu_kertas", "sound30", 0, 43, true, false, 0, 43, 20.8, 242.88, "Perahu Kertas"},
    {20, "pradun", "pradun_bunda", "sound31", 0, 25, false, false, 0, 25, 21.24, 236.88, "Bunda"},
    {21, "brovat1", "obj_a1", "sound32", 10, 37, false, true, 0, 37, 16.69, 210.15, nullptr},
    {22, "brovat2", "obj_a2", "sound33", 10, 44, false, false, 2, 46, 29.67, 274.85, nullptr},
    {23, "brovat3", "obj_a3", "sound34", 10, 31, false, false, 1, 32, 11.77, 265.15, nullptr},
    {24, "brovat4", "obj_a4", "sound35", 10, 34, false, false, 0, 34, 18.33, 240.49, nullptr},
    {25, "brovat5", "obj_a5", "sound36", 10, 48, false, false, 0, 48, 21.03, 224.01, nullptr},
};

// The one song whose view steps on past its text: 20 lines, 24 marks.
constexpr int kOutroRow = 9;

// Rows count from 1, the list from 0. at() throws for a row past the end, and for row 0, where -1
// becomes a huge size_t.
const Song& song_of(int row) { return lirik::content::songs().at(static_cast<size_t>(row - 1)); }

// Keeps empty pieces: a text that ends with a break gives an empty last piece, and one without
// breaks comes back whole, so the result is never empty. The pieces are views into text and live
// no longer than its characters. brk must not be empty, or find would return start for ever.
std::vector<std::string_view> split_lines(std::string_view text, std::string_view brk) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t at; (at = text.find(brk, start)) != std::string_view::npos; start = at + brk.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

size_t trimmed_length(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    // For an empty or all-space line both searches give npos, and the subtraction below would
    // yield 1 instead of 0.
    if (b == std::string_view::npos) return 0;
    return s.find_last_not_of(' ') - b + 1;
}

// The cast is needed because isalpha is undefined for a negative char. Digits, '#', CR and LF are
// not in the set, so a stray break character inside a line fails here too.
bool allowed_char(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || std::string_view(" .,'-()!").find(c) != std::string_view::npos;
}

class SongContent : public ::testing::TestWithParam<Expected> {};

TEST_P(SongContent, RowTableEntry) {
    const Expected& e = GetParam();
    const Song& s = song_of(e.row);
    EXPECT_EQ(s.row, e.row);
    EXPECT_EQ(s.flag, e.flag);
    EXPECT_EQ(s.lyric_object, e.lyric_object);
    EXPECT_EQ(s.sound, e.sound);
    EXPECT_EQ(s.priority, e.priority);
    EXPECT_EQ(s.at_or_above, e.row >= 21);
    EXPECT_EQ(s.moves_up, e.row != 15 && e.row != 21);
    // Labels stand 78 apart, with one extra unit from row 4 on: row 3 lies at 153 + 156 = 309, row
    // 4 at 154 + 234 = 388.
    EXPECT_DOUBLE_EQ(s.label_y, e.row <= 3 ? 153 + 78 * (e.row - 1) : 154 + 78 * (e.row - 1));
}

TEST_P(SongContent, TextForm) {
    const Expected& e = GetParam();
    std::string_view text = song_of(e.row).text;
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.size(), 584u);
    EXPECT_LE(text.size(), 1287u);

    const std::string_view brk = e.hash_breaks ? "#" : "\r\n";
    if (e.hash_breaks) {
        EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << "a '#' text holds CR or LF";
    } else {
        EXPECT_EQ(text.find('#'), std::string_view::npos);
        for (size_t i = 0; i < text.size(); ++i) {
            // Together the two checks ask for CR and LF in pairs. The index tests come first, so a
            // CR at the very end or an LF at the very start fails without a read outside the text.
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
            }
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
            }
        }
    }
    EXPECT_NE(text.substr(0, brk.size()), brk) << "starts with a break";
    // The size test comes first because the subtraction would wrap for a text shorter than a
    // break.
    EXPECT_EQ(text.size() >= brk.size() && text.substr(text.size() - brk.size()) == brk, e.ends_with_break);

    auto lines = split_lines(text, brk);
    if (e.ends_with_break) {
        ASSERT_TRUE(lines.back().empty());
        lines.pop_back();
    }
    EXPECT_EQ(static_cast<int>(lines.size()), e.text_lines);
    int long_lines = 0;
    for (std::string_view line : lines) {
        EXPECT_FALSE(line.empty()) << "an empty line between lines";
        for (char c : line) EXPECT_TRUE(allowed_char(c)) << "character " << int(c) << " in \"" << line << "\"";
        size_t n = trimmed_length(line);
        // A trimmed length of 49 to 57 is a long line, 7 to 47 a short one; 48 lands in the else
        // branch and fails.
        if (n >= 49) {
            ++long_lines;
            EXPECT_LE(n, 57u) << line;
        } else {
            EXPECT_GE(n, 7u) << line;
            EXPECT_LE(n, 47u) << line;  // 48 would come too near the wrap width
        }
    }
    EXPECT_EQ(long_lines, e.long_lines);
}

TEST_P(SongContent, Marks) {
    const Expected& e = GetParam();
    const std::vector<double>& m = song_of(e.row).marks;
    // Stops on a wrong count, so that front() and back() are not called on an empty vector.
    ASSERT_EQ(static_cast<int>(m.size()), e.marks);
    EXPECT_DOUBLE_EQ(m.front(), e.first_mark);
    EXPECT_DOUBLE_EQ(m.back(), e.last_mark);
    for (size_t k = 0; k < m.size(); ++k) {
        // A value such as 276.09 has no exact binary form, so 100 times it may miss the whole
        // number by a hair; the tolerance allows that but not a third decimal.
        EXPECT_NEAR(m[k] * 100, std::round(m[k] * 100), 1e-6) << "mark " << k + 1 << " has more than two decimals";
        if (k > 0) {
            // Row 14 sits on this bound: its marks 182.64 and 182.87 may differ by slightly less
            // than 0.23 in binary, hence the 1e-9. The check also proves that the marks rise.
            EXPECT_GE(m[k] - m[k - 1], 0.23 - 1e-9) << "marks " << k << " and " << k + 1;
        }
    }
}

// Through the real font0 layout at the lyric wrap width: every long line
// wraps once, no other line wraps, and each drawn line has its mark.
TEST_P(SongContent, DrawnLinesMatchMarks) {
    const Expected& e = GetParam();
    const Song& s = song_of(e.row);
    auto drawn = lirik::layout_lines(0, s.text, 845);
    EXPECT_EQ(static_cast<int>(drawn.size()), e.text_lines + e.long_lines);
    for (const auto& line : drawn) EXPECT_LE(line.width, 845) << line.text;
    // Row 9 draws 20 lines for 24 marks, so its last 4 marks have no line of their own.
    const size_t outro = e.row == kOutroRow ? 4 : 0;
    EXPECT_EQ(s.marks.size(), drawn.size() + outro);
}

TEST_P(SongContent, Label) {
    const Expected& e = GetParam();
    std::string_view label = song_of(e.row).label;
    std::string prefix = std::to_string(e.row) + ". ";
    ASSERT_EQ(label.substr(0, prefix.size()), prefix);
    // The search starts after the number and takes the first separator, so a second one would
    // count as part of the title.
    size_t dash = label.find(" - ", prefix.size());
    ASSERT_NE(dash, std::string_view::npos) << label;
    std::string_view artist = label.substr(prefix.size(), dash - prefix.size());
    std::string_view title = label.substr(dash + 3);
    EXPECT_FALSE(artist.empty());
    EXPECT_FALSE(title.empty());
    if (e.title) {
        EXPECT_EQ(title, e.title);
    }
    // The names that the lyric objects and buttons recall are not ours to use.
    static const char* kNotOurs[] = {"ada band", "armada", "kumbro", "tevrin", "casandra", "wunel", "dadali",
                                     "holbet", "jovrak", "gigi", "trobel", "last", "skorin", "pradun", "samson",
                                     "seventeen", "brovat"};
    // Lower case makes the search below blind to capitals. It looks for substrings, so an artist
    // called "Elastic" would fail too, on "last".
    std::string lower(artist);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : kNotOurs) EXPECT_EQ(lower.find(name), std::string::npos) << artist;
}

INSTANTIATE_TEST_SUITE_P(PlayerBuiltIn, SongContent, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return "row" + std::to_string(info.param.row);
                         });

TEST(ContentSet, TwentyFiveSongsInRowOrderWithTheirMarkTotals) {
    const auto& all = lirik::content::songs();
    ASSERT_EQ(all.size(), 25u);
    size_t first_twenty = 0, last_five = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // song_of relies on this order: it indexes by row - 1 and does not look at the row field.
        EXPECT_EQ(all[i].row, static_cast<int>(i + 1));
        (all[i].row <= 20 ? first_twenty : last_five) += all[i].marks.size();
    }
    EXPECT_EQ(first_twenty, 602u);
    EXPECT_EQ(last_five, 197u);
}

TEST(ContentSet, SampleMarks) {
    struct Sample {
        int row;
        int mark;  // from 1; negative counts from the end
        double value;
    };
    const Sample samples[] = {{1, 1, 12.9},     {1, 2, 19.54},    {1, 3, 26.31},   {1, 4, 33.14},
                              {1, -2, 268.79},  {1, -1, 276.09},  {21, 1, 16.69},  {21, 2, 23.35},
                              {21, 3, 29.99},   {21, -2, 206.58}, {21, -1, 210.15}, {14, 18, 182.64},
                              {14, 19, 182.87}, {14, 20, 184}};
    for (const Sample& s : samples) {
        const auto& m = song_of(s.row).marks;
        // Row 1 has 35 marks, so mark -2 is index 33. Mark 0 gives m.size(), and a count past the
        // start wraps to a huge number; both fail the assertion below.
        size_t k = s.mark > 0 ? static_cast<size_t>(s.mark - 1) : m.size() - static_cast<size_t>(-s.mark);
        ASSERT_LT(k, m.size());
        EXPECT_DOUBLE_EQ(m[k], s.value) << "row " << s.row << " mark " << s.mark;
    }
}

// 10 to 27 gives 18 names and 30 to 36 gives 7, which makes 25; 28 and 29 are left out. Only the
// start is compared, so the list may go on after these.
TEST(ContentSet, SoundListStartsWithTheSongSoundsInRowOrder) {
    const auto& list = lirik::content::sound_list();
    ASSERT_GE(list.size(), 25u);
    std::vector<std::string> want;
    for (int n = 10; n <= 27; ++n) want.push_back("sound" + std::to_string(n));
    for (int n = 30; n <= 36; ++n) want.push_back("sound" + std::to_string(n));
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list[i], want[i]) << "sound " << i;
}

// sound_file takes a bare name and adds ".ogg" itself. A name that is empty or holds a slash or a
// dot must throw, which keeps each result directly inside the folder.
TEST(ContentSet, SoundFileStaysInTheAssetFolder) {
    auto dir = lirik::content::asset_dir();
    EXPECT_EQ(lirik::content::sound_file("sound10"), dir / "sound10.ogg");
    for (const char* bad : {"", "../sound10", "a/b", "sound10.ogg", "/etc/passwd"})
        EXPECT_THROW(lirik::content::sound_file(bad), std::invalid_argument) << bad;
}

TEST(ContentSet, AssetDirFollowsTheEnvironment) {
    const char* before = std::getenv("LIRIK_ASSET_DIR");
    // Copied before setenv, which may invalidate the string getenv returned; after that, before
    // only tells whether the variable was set.
    std::string saved = before ? before : "";
    setenv("LIRIK_ASSET_DIR", "/tmp/lirik-assets", 1);
    // EXPECT rather than ASSERT lets a mismatch still reach the restoring lines; otherwise later
    // tests in this process would look in the wrong folder.
    EXPECT_EQ(lirik::content::asset_dir(), std::filesystem::path("/tmp/lirik-assets"));
    EXPECT_EQ(lirik::content::sound_file("sound31"), std::filesystem::path("/tmp/lirik-assets/sound31.ogg"));
    if (before)
        setenv("LIRIK_ASSET_DIR", saved.c_str(), 1);
    else
        unsetenv("LIRIK_ASSET_DIR");
}

} // namespace
