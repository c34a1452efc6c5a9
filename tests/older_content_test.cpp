// The older song set's content against the tables the older objects rely
// on: the older lyric texts' form, the stanza lists and their windows, the
// two movers' second-mark tables and the older list's mark blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/older.h"
#include "content/songs.h"
#include "platform/text_layout.h"

namespace {

using namespace lirik::content;

// Checks the older song content against tables of expected values written into this test. Two
// parameterised suites use their parameter as an index into both a table here and the matching
// content list, so row i of one must describe entry i of the other. The remaining tests walk the
// mark tables and mark blocks in list order, comparing counts, end values and ordering, and then
// look at the tail of the sound list. One helper cuts texts into lines for several of these tests,
// and the wrap checks measure them through the layout code in font 0.
std::vector<std::string_view> split(std::string_view text, std::string_view brk) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // brk must not be empty: an empty match is found at start itself, so start would never
    // advance. The pieces are views into text and stay valid only as long as it does.
    for (size_t at; (at = text.find(brk, start)) != std::string_view::npos; start = at + brk.size())
        out.push_back(text.substr(start, at - start));
    // The rest after the last break is kept even when empty, so a text that ends in a break yields
    // one extra empty piece, and an empty text yields exactly one.
    out.push_back(text.substr(start));
    return out;
}

// Scales by 100 and measures the distance to the nearest whole number. The tolerance is needed
// because a value such as 13.84 has no exact binary form; 13.845 gives 1384.5, which is 0.5 away,
// and fails.
bool two_decimals(double v) { return std::fabs(v * 100 - std::round(v * 100)) < 1e-6; }

// --- the older lyric texts

struct LyricForm {
    // The expected form of one lyric. Blank lines count as lines too, so lines equals the sum of
    // stanzas plus one blank between neighbours: for butiran_debu the eleven stanzas hold 40
    // lines, and 40 + 10 gives 50.
    const char* object;
    const char* flag;
    const char* sound;
    int priority;
    int lines;  // CR LF pairs
    std::vector<int> stanzas;
    int longest;  // characters; 0 where the form gives none
    bool commas;
    const char* menu_row_object;  // the menu row's lyric object with the same sound
};

// The row order matters: the test parameter picks the same index here and in older_lyrics(), so
// moving a row on one side alone makes the comparisons fail.
const LyricForm kLyricForms[] = {
    {"butiran_debu", "butirandebu", "sound33", 10, 50, {4, 5, 2, 4, 4, 2, 5, 2, 4, 4, 4}, 36, false, "obj_a2"},
    {"separuh_aku", "separuhaku", "sound32", 10, 36, {36}, 0, false, "obj_a1"},
    {"cinta_dalam_hati", "cintadalamhati", "sound36", 10, 43, {3, 4, 3, 3, 4, 3, 4, 3, 3, 4}, 46, true, "obj_a5"},
    {"samson_diujung_jalan", "samson", "sound34", 0, 46, {4, 4, 2, 3, 2, 4, 3, 2, 4, 4, 4}, 35, false, "obj_a3"},
    {"seventeen_jaga_slalu", "seventeen", "sound35", 0, 55, {4, 4, 4, 4, 2, 4, 4, 4, 4, 2, 4, 4}, 0, false, "obj_a4"},
};

class OlderLyricContent : public ::testing::TestWithParam<size_t> {
protected:
    const LyricForm& want() const { return kLyricForms[GetParam()]; }
    // at() throws when the list is shorter than the table, so a lost entry fails its test instead
    // of reading past the end.
    const OlderLyric& lyric() const { return older_lyrics().at(GetParam()); }
};

TEST_P(OlderLyricContent, MemberTableEntryInTheSongStartsOrder) {
    EXPECT_EQ(lyric().object, want().object);
    EXPECT_EQ(lyric().flag, want().flag);
    EXPECT_EQ(lyric().sound, want().sound);
    EXPECT_EQ(lyric().priority, want().priority);
}

TEST_P(OlderLyricContent, TextForm) {
    std::string_view text = lyric().text;
    // Stops the test before the two substr calls below, whose size() - 2 would wrap around on a
    // shorter text.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends with a break too";
    EXPECT_EQ(text.find('#'), std::string_view::npos);
    for (size_t i = 0; i < text.size(); ++i) {
        // Together with the LF check below, this makes each CR and LF part of a CR LF pair, so the
        // split that follows leaves no stray break character inside a line.
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        }
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
    }
    // The final break is cut off first; otherwise split would return one more, empty, line than
    // there are breaks.
    auto lines = split(text.substr(0, text.size() - 2), "\r\n");
    EXPECT_EQ(static_cast<int>(lines.size()), want().lines);

    // Counting starts with one open stanza of zero lines, and each blank line opens the next one.
    // Four lines, a blank and five lines thus give {4, 5}.
    std::vector<int> stanzas{0};
    size_t widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        if (l.empty()) {
            // A blank line may neither start the text nor follow another blank. One at the very
            // end passes here but leaves a trailing 0 in stanzas, which the comparison with the
            // table then catches.
            EXPECT_TRUE(i > 0 && !lines[i - 1].empty()) << "empty line " << i + 1 << " out of place";
            stanzas.push_back(0);
            continue;
        }
        ++stanzas.back();
        // Sizes are in bytes, which equals characters here because the check below admits only
        // letters, spaces, hyphens and, where the form allows them, commas.
        widest = std::max(widest, l.size());
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
        // The cast to unsigned char is required: isalpha has undefined behaviour for a negative
        // char value.
        for (char c : l)
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || (want().commas && c == ','))
                << "'" << c << "' in " << l;
    }
    EXPECT_EQ(stanzas, want().stanzas);
    if (want().longest) {
        EXPECT_EQ(static_cast<int>(widest), want().longest);
    }
}

// Through font0 at the wrap width: no line wraps, so line k of the text
// (empty ones included) is drawn line k.
TEST_P(OlderLyricContent, NoLineWraps) {
    // Lays out the whole text in one call, so a single wrapped line would raise the count above
    // the number of lines in the text.
    auto drawn = lirik::layout_lines(0, lyric().text, 845);
    EXPECT_EQ(static_cast<int>(drawn.size()), want().lines) << "the final break draws nothing";
    for (const auto& line : drawn) EXPECT_LE(line.width, 845) << line.text;
}

TEST_P(OlderLyricContent, SharesNoLineWithTheMenuRowOfTheSameSound) {
    // Collects the lines of the menu row that plays the same sound. Those texts come with either
    // break, so the presence of a # decides how each one is split.
    std::set<std::string_view> theirs;
    for (const Song& s : songs())
        if (s.lyric_object == want().menu_row_object) {
            ASSERT_EQ(s.sound, want().sound);
            for (std::string_view l : split(s.text, s.text.find('#') != std::string_view::npos ? "#" : "\r\n"))
                theirs.insert(l);
        }
    // Without this, a menu row object that matches no song would leave the set empty and the
    // comparison below would pass without testing anything.
    ASSERT_FALSE(theirs.empty());
    for (std::string_view l : split(lyric().text, "\r\n"))
        if (!l.empty()) {
            EXPECT_EQ(theirs.count(l), 0u) << l;
        }
}

// The range excludes 5, so the indices are 0 to 4. The lambda names each case after its object,
// which works because gtest accepts letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Older, OlderLyricContent, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kLyricForms[info.param].object); });

// The parameter range above is fixed, so this is what notices a sixth lyric that no case would
// cover.
TEST(OlderLyricSet, FiveMembers) { EXPECT_EQ(older_lyrics().size(), 5u); }

// --- the stanza objects

struct StanzaForm {
    // The two vectors run in parallel, one element per stanza: windows[i] is how often stanza i is
    // shown and lines[i] how many lines it has. Their length therefore also fixes the number of
    // stanzas.
    const char* object;
    const char* sound;
    int priority;
    std::vector<int> windows;
    std::vector<int> lines;
    double first_opens, last_closes;
};

// Rows follow the order of stanza_songs(). In the nenekku_pahlawanku row the parentheses matter:
// std::vector<int>(16, 2) is sixteen twos, whereas braces would make a vector of just 16 and 2.
const StanzaForm kStanzaForms[] = {
    {"kupinang_kau", "sound_kupinang", 10, {1, 1, 1, 1, 3, 3, 3, 3, 3, 1, 1, 1, 1}, {2, 1, 2, 1, 2, 2, 2, 1, 1, 2, 2, 1, 2}, 21, 215},
    {"tercipta_untukku", "sound_tercipta_untukku", 10, {1, 1, 1, 3, 3, 1, 2, 2, 2, 2}, {2, 2, 3, 2, 2, 2, 1, 2, 2, 2}, 21, 250},
    {"nelbur_lelakimu", "sound27", 0, {1, 1, 3, 3, 1, 1, 3, 1}, {3, 3, 2, 2, 3, 1, 1, 1}, 22, 246},
    {"nenekku_pahlawanku", "sound_nenekku_pahlawanku", 10, {1, 1, 1, 1, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
     std::vector<int>(16, 2), 17, 250},
    {"kesempurnaan_cinta", "sound_kesempurnaan_cinta", 10, {2, 2, 4, 3, 1}, {2, 2, 3, 3, 3}, 15, 193},
};

class StanzaContent : public ::testing::TestWithParam<size_t> {
protected:
    const StanzaForm& want() const { return kStanzaForms[GetParam()]; }
    const StanzaSong& song() const { return stanza_songs().at(GetParam()); }
};

TEST_P(StanzaContent, MemberTableEntry) {
    EXPECT_EQ(song().object, want().object);
    EXPECT_EQ(song().sound, want().sound);
    EXPECT_EQ(song().priority, want().priority);
    // Reduces the song to the two parallel count lists. The # separates lines and does not end
    // them, hence the + 1: a text with two # has three lines.
    std::vector<int> windows, lines;
    for (const Stanza& s : song().stanzas) {
        windows.push_back(static_cast<int>(s.windows.size()));
        lines.push_back(static_cast<int>(std::count(s.text.begin(), s.text.end(), '#')) + 1);
    }
    EXPECT_EQ(windows, want().windows);
    EXPECT_EQ(lines, want().lines);
}

TEST_P(StanzaContent, WindowsNeverOverlapAndStanzasFirstShowInListOrder) {
    std::vector<StanzaWindow> all;
    // Starts below any second of a song, so a first window that opens at 0 would still count as
    // later than its predecessor.
    double last_first = -1;
    for (const Stanza& s : song().stanzas) {
        ASSERT_FALSE(s.windows.empty());
        EXPECT_GT(s.windows.front().low, last_first) << s.text;
        last_first = s.windows.front().low;
        for (size_t i = 0; i < s.windows.size(); ++i) {
            EXPECT_LT(s.windows[i].low, s.windows[i].high);
            // Within a stanza, a window may open at the very second the one before closes, but not
            // earlier. The first window has no predecessor to compare with.
            if (i) {
                EXPECT_GE(s.windows[i].low, s.windows[i - 1].high);
            }
            all.push_back(s.windows[i]);
        }
        // Each line is laid out alone, so a failure names the line that wraps and not just the
        // stanza.
        for (std::string_view line : split(s.text, "#")) {
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(lirik::layout_lines(0, line, 845).size(), 1u) << "wraps: " << line;
        }
    }
    // Stanzas return later in a song, so their windows interleave and must be pooled and sorted
    // before overlap between stanzas can be seen. In kesempurnaan_cinta the first stanza is back
    // at 68.5, right after the fourth closes at 68. Since low lies below high in each window,
    // comparing neighbours is enough.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.low < b.low; });
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i].low, all[i - 1].high) << all[i].low;
    EXPECT_DOUBLE_EQ(all.front().low, want().first_opens);
    // The last window by opening time is also the last to close, but only because the loop above
    // has ruled out overlap.
    EXPECT_DOUBLE_EQ(all.back().high, want().last_closes);
}

INSTANTIATE_TEST_SUITE_P(OlderStanzas, StanzaContent, ::testing::Range<size_t>(0, 5),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kStanzaForms[info.param].object); });

// Looks a song up by name, so the tests below don't depend on its place in the list. An unknown
// name throws, which gtest reports as a failure.
const StanzaSong& stanza_song(std::string_view object) {
    for (const StanzaSong& s : stanza_songs())
        if (s.object == object) return s;
    throw std::out_of_range(std::string(object));
}

TEST(StanzaWindows, KesempurnaanCintaAsTheWorkedExample) {
    // Nested as stanza, then window, then the low and high pair. Read by time, the entries jump
    // between rows: 15 to 28, 29 to 41, 41.5 to 54, 54.5 to 68, then the first row again at 68.5.
    const std::vector<std::vector<std::pair<double, double>>> want = {
        {{15, 28}, {68.5, 81}},
        {{29, 41}, {81.5, 94.5}},
        {{41.5, 54}, {95, 108}, {152, 164}, {164.5, 178}},
        {{54.5, 68}, {108.5, 121}, {178.5, 193}},
        {{121.5, 148}},
    };
    const StanzaSong& s = stanza_song("kesempurnaan_cinta");
    ASSERT_EQ(s.stanzas.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // An assertion, not an expectation, because the inner loop indexes the song's windows by
        // the length of the expected list.
        ASSERT_EQ(s.stanzas[i].windows.size(), want[i].size()) << "stanza " << i + 1;
        for (size_t w = 0; w < want[i].size(); ++w) {
            EXPECT_DOUBLE_EQ(s.stanzas[i].windows[w].low, want[i][w].first);
            EXPECT_DOUBLE_EQ(s.stanzas[i].windows[w].high, want[i][w].second);
        }
    }
}

TEST(StanzaWindows, TheSamplesOtherPartsCountOn) {
    const StanzaSong& kupinang = stanza_song("kupinang_kau");
    // Windows touch at 32 and at 90; the fifth stanza's three windows.
    EXPECT_DOUBLE_EQ(kupinang.stanzas[0].windows[0].high, 32);
    EXPECT_DOUBLE_EQ(kupinang.stanzas[1].windows[0].low, 32);
    const auto& fifth = kupinang.stanzas[4].windows;
    ASSERT_EQ(fifth.size(), 3u);
    EXPECT_DOUBLE_EQ(fifth[0].low, 62);
    EXPECT_DOUBLE_EQ(fifth[0].high, 70);
    EXPECT_DOUBLE_EQ(fifth[1].low, 147.5);
    EXPECT_DOUBLE_EQ(fifth[1].high, 156);
    EXPECT_DOUBLE_EQ(fifth[2].low, 179);
    EXPECT_DOUBLE_EQ(fifth[2].high, 186.5);

    // tercipta_untukku: the sixth stanza only from 91 to 103, then nothing
    // until 135; the seventh's one line is the sixth's first line.
    const StanzaSong& tercipta = stanza_song("tercipta_untukku");
    ASSERT_EQ(tercipta.stanzas[5].windows.size(), 1u);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[5].windows[0].low, 91);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[5].windows[0].high, 103);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[3].windows[0].high, 83);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[3].windows[1].low, 135);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[3].windows[1].high, 148);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[4].windows[1].low, 148.5);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[4].windows[1].high, 155.5);
    EXPECT_DOUBLE_EQ(tercipta.stanzas[6].windows[0].low, 156);
    EXPECT_EQ(tercipta.stanzas[6].text, split(tercipta.stanzas[5].text, "#")[0]);
    // The standard overlap test for the open interval from 103 to 135. Windows that only touch it
    // pass: 91 to 103 does not close after 103, and 135 to 148 does not open before 135.
    for (const Stanza& s : tercipta.stanzas)
        for (const StanzaWindow& w : s.windows) EXPECT_FALSE(w.low < 135 && w.high > 103) << "in the long gap";

    // nelbur_lelakimu: nothing from 161 to 179.
    for (const Stanza& s : stanza_song("nelbur_lelakimu").stanzas)
        for (const StanzaWindow& w : s.windows) EXPECT_FALSE(w.low < 179 && w.high > 161) << "in the long gap";
}

// --- the second-mark tables

struct TableForm {
    // One expected table: the object it belongs to, the flag that selects it, the number of marks,
    // and the first and last mark.
    const char* object;
    const char* flag;
    size_t marks;
    int first, last;
};

// Grouped by object, eleven rows each, and within an object in the order second_mark_tables()
// returns them. The counts add up to the 145 and 151 checked below.
const TableForm kTableForms[] = {
    {"kupinang_kau", "holbet", 16, 42, 203},          {"kupinang_kau", "jovrak", 17, 37, 288},
    {"kupinang_kau", "cobalahmengerti", 9, 46, 149},  {"kupinang_kau", "gigiya", 9, 46, 149},
    {"kupinang_kau", "last", 13, 34, 215},            {"kupinang_kau", "skorin", 14, 96, 280},
    {"kupinang_kau", "pradun", 14, 38, 219},          {"kupinang_kau", "separuhaku", 11, 38, 247},
    {"kupinang_kau", "butirandebu", 15, 55, 308},     {"kupinang_kau", "samson", 14, 41, 231},
    {"kupinang_kau", "cintadalamhati", 13, 43, 214},  {"tercipta_untukku", "adaband", 17, 37, 272},
    {"tercipta_untukku", "mainhati", 14, 12, 200},    {"tercipta_untukku", "tevrin", 14, 40, 213},
    {"tercipta_untukku", "kumbro", 23, 57, 370},      {"tercipta_untukku", "pemilik", 8, 38, 158},
    {"tercipta_untukku", "hargai", 18, 73, 355},      {"tercipta_untukku", "katakan", 10, 67, 329},
    {"tercipta_untukku", "pergi", 18, 39, 279},       {"tercipta_untukku", "casandra", 8, 60, 229},
    {"tercipta_untukku", "wunel", 11, 30, 199},       {"tercipta_untukku", "dadali", 10, 54, 246},
};

TEST(SecondMarkTables, TheTwentyTwoTablesInTestOrder) {
    // Runs on across both objects without a reset, because the expected rows form one list. A
    // table too many stops at the bound check, and a table too few shows after the loop, when i
    // falls short of the row count.
    size_t i = 0;
    for (const char* object : {"kupinang_kau", "tercipta_untukku"}) {
        size_t total = 0;
        for (const SecondMarkTable& t : second_mark_tables(object)) {
            ASSERT_LT(i, std::size(kTableForms));
            const TableForm& want = kTableForms[i++];
            // Compares the characters; EXPECT_EQ on two const char pointers would compare
            // addresses.
            EXPECT_STREQ(want.object, object);
            EXPECT_EQ(t.flag, want.flag);
            ASSERT_EQ(t.marks.size(), want.marks) << t.flag;
            EXPECT_EQ(t.marks.front(), want.first) << t.flag;
            EXPECT_EQ(t.marks.back(), want.last) << t.flag;
            for (size_t k = 1; k < t.marks.size(); ++k) EXPECT_GT(t.marks[k], t.marks[k - 1]) << t.flag;
            total += t.marks.size();
        }
        EXPECT_EQ(total, std::string_view(object) == "kupinang_kau" ? 145u : 151u) << object;
    }
    EXPECT_EQ(i, std::size(kTableForms));
    for (const char* none : {"nelbur_lelakimu", "nenekku_pahlawanku", "kesempurnaan_cinta"})
        EXPECT_TRUE(second_mark_tables(none).empty()) << none;
}

TEST(SecondMarkTables, CobalahMengertiAsTheWorkedExampleAndGigiyaTheSameAllOthersApart) {
    const std::vector<int> worked = {46, 59, 67, 77, 115, 121, 136, 145, 149};
    // Gathers the tables already seen, so comparing each new one with all earlier ones covers each
    // pair once. The two equal tables are skipped, which leaves 22 - 2 = 20.
    std::vector<std::vector<int>> others;
    for (const char* object : {"kupinang_kau", "tercipta_untukku"})
        for (const SecondMarkTable& t : second_mark_tables(object)) {
            if (t.flag == "cobalahmengerti" || t.flag == "gigiya") {
                EXPECT_EQ(t.marks, worked) << t.flag;
                continue;
            }
            EXPECT_NE(t.marks, worked) << t.flag;
            for (const auto& o : others) EXPECT_NE(t.marks, o) << t.flag;
            others.push_back(t.marks);
        }
    EXPECT_EQ(others.size(), 20u);
}

// --- the older list's mark blocks

struct BlockForm {
    // One expected block. Latch numbers start at 1, so a1 is marks[0] and top the last element.
    // Top is the highest latch number, not always the largest value: in song 56 a1 is 286.5 and
    // top 207.76.
    int song;
    bool second_counter;
    size_t marks;
    double a1, top;
};

// One row per song from 31 to 57 without gaps, so row i belongs to song 31 + i.
const BlockForm kBlockForms[] = {
    {31, false, 42, 13.84, 224.98}, {32, false, 30, 27.84, 263.35}, {33, false, 38, 13.77, 201.71},
    {34, false, 49, 28.67, 239.98}, {35, false, 41, 25.07, 302},    {36, false, 46, 2.9, 215.98},
    {37, false, 43, 18.2, 216.44},  {38, false, 18, 33.91, 220.64}, {39, false, 33, 43.88, 290.99},
    {40, false, 35, 30.54, 228.68}, {41, false, 39, 30.11, 205.47}, {42, false, 32, 20.44, 170.5},
    {43, false, 29, 34.57, 284.22}, {44, false, 45, 19.87, 224.08}, {45, false, 45, 23.8, 294.46},
    {46, false, 26, 45.88, 286.39}, {47, false, 31, 27.71, 178.8},  {48, false, 40, 12.24, 201.61},
    {49, false, 30, 32.64, 222.61}, {50, false, 52, 5.7, 209.94},   {51, false, 44, 29.94, 261.09},
    {52, true, 90, 286, 293.87},    {53, false, 23, 29.87, 254.12}, {54, false, 52, 28.34, 225.01},
    {55, false, 51, 4.6, 220.78},   {56, true, 30, 286.5, 207.76},  {57, true, 69, 285.5, 260.11},
};

TEST(OlderListBlocks, TwentySevenBlocksWithTheirClocksCountsFirstAndTopLatches) {
    const auto& blocks = older_list_blocks();
    // Must hold before the loop, which uses the block index to read the expected rows.
    ASSERT_EQ(blocks.size(), std::size(kBlockForms));
    size_t total = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const BlockForm& want = kBlockForms[i];
        const OlderListBlock& b = blocks[i];
        EXPECT_EQ(b.song, want.song);
        EXPECT_EQ(b.second_counter, want.second_counter) << b.song;
        ASSERT_EQ(b.marks.size(), want.marks) << b.song;
        EXPECT_DOUBLE_EQ(b.marks.front(), want.a1) << b.song;
        EXPECT_DOUBLE_EQ(b.marks.back(), want.top) << b.song;
        total += b.marks.size();
    }
    EXPECT_EQ(total, 1103u);
}

TEST(OlderListBlocks, FormBoundsAndOrder) {
    double lowest = 1e9, highest = 0;
    int above_300 = 0;
    for (const OlderListBlock& b : older_list_blocks()) {
        EXPECT_LE(b.marks.size(), 100u) << "latches a1 to a100";
        for (double m : b.marks) {
            EXPECT_TRUE(two_decimals(m)) << b.song << ": " << m;
            lowest = std::min(lowest, m);
            highest = std::max(highest, m);
            // Adds 1 for each mark strictly above 300. The single one expected is the 302 that
            // ends song 35's block.
            above_300 += m > 300;
        }
        // A set drops duplicates, so equal sizes mean no value repeats. The rising check below
        // can't replace this, since it leaves a1 out for the second-counter blocks.
        EXPECT_EQ(std::set<double>(b.marks.begin(), b.marks.end()).size(), b.marks.size()) << "a repeated value in " << b.song;
        // All rise with the latch number, but a1 of the second-counter blocks.
        for (size_t k = b.second_counter ? 2 : 1; k < b.marks.size(); ++k) EXPECT_GT(b.marks[k], b.marks[k - 1]) << b.song;
    }
    EXPECT_DOUBLE_EQ(lowest, 2.9);
    EXPECT_DOUBLE_EQ(highest, 302);
    EXPECT_EQ(above_300, 1);
}

TEST(OlderListBlocks, TheValuesTheExamplesName) {
    struct Sample {
        int song, latch;
        double value;
    };
    const Sample samples[] = {{33, 17, 78.72}, {33, 18, 124.53}, {52, 2, 12.95},   {52, 67, 214.2},  {52, 68, 214.6},
                              {52, 88, 280.27}, {52, 89, 287.63}, {56, 2, 8.47},   {56, 29, 207.09}, {57, 2, 33},
                              {57, 3, 36.75}};
    for (const Sample& s : samples) {
        // Both numbers are turned into indices: songs start at 31 and latches at 1. Song 52, latch
        // 67 reads block 21, mark 66. at() throws if either is out of range.
        const OlderListBlock& b = older_list_blocks().at(static_cast<size_t>(s.song - 31));
        EXPECT_DOUBLE_EQ(b.marks.at(static_cast<size_t>(s.latch - 1)), s.value) << s.song << " a" << s.latch;
    }
    // The earliest marks of the second-counter blocks sit in a2; a1 is late.
    const auto& b52 = older_list_blocks()[52 - 31].marks;
    EXPECT_EQ(*std::min_element(b52.begin(), b52.end()), b52[1]);
    // Song 52: only a67 and a68 between 214 and 215.
    EXPECT_EQ(std::count_if(b52.begin(), b52.end(), [](double m) { return m > 214 && m <= 215; }), 2);
    // Song 52 is not in this list because its a1, 286, is not its largest mark; its top is 293.87.
    for (int song : {56, 57}) {
        const auto& m = older_list_blocks()[static_cast<size_t>(song - 31)].marks;
        EXPECT_EQ(*std::max_element(m.begin(), m.end()), m[0]) << song;
        EXPECT_EQ(*std::min_element(m.begin(), m.end()), m[1]) << song;
    }
}

// --- the sound list

TEST(OlderSounds, TheFourStanzaSoundsFollowTheSongSounds) {
    const auto& list = sound_list();
    // Has to pass before the tail is copied from position 25. The 29 sounds split into 25 song
    // sounds and the four stanza sounds after them.
    ASSERT_EQ(list.size(), 29u);
    const std::vector<std::string_view> want = {"sound_kupinang", "sound_tercipta_untukku", "sound_nenekku_pahlawanku",
                                                "sound_kesempurnaan_cinta"};
    EXPECT_EQ(std::vector<std::string_view>(list.begin() + 25, list.end()), want);
    EXPECT_EQ(older_sound_list(), want);
}

} // namespace
