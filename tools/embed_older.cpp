// embed_older: checks the older song set's content and writes the C++
// source that embeds it.
//   embed_older <content/older folder> <out.cpp>
// Each data file must meet the form its manifest (the .tsv files) gives:
// counts, bounds and order. A file that breaks it stops the build with the
// file, the line and what is wrong, so bad content never reaches the app.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void bad(const fs::path& file, int line, const std::string& what) {
    std::ostringstream s;
    s << file.string();
    if (line > 0) s << ":" << line;
    s << ": " << what;
    throw Bad(s.str());
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) bad(file, 0, "cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a text file; a CR before the LF is not allowed here.
std::vector<std::string> read_lines(const fs::path& file) {
    std::string bytes = read_bytes(file);
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(bytes);
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.find('\r') != std::string::npos) bad(file, n, "holds a CR");
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1)
        out.emplace_back(s.substr(start, at - start));
    out.emplace_back(s.substr(start));
    return out;
}

// A manifest: tab-separated rows of a fixed width; '#' starts a comment line.
struct Row {
    int line;
    std::vector<std::string> cells;
};
std::vector<Row> read_manifest(const fs::path& file, size_t width) {
    std::vector<Row> rows;
    int n = 0;
    for (const std::string& l : read_lines(file)) {
        ++n;
        if (l.empty() || l[0] == '#') continue;
        auto cells = split(l, '\t');
        if (cells.size() != width)
            bad(file, n, std::to_string(cells.size()) + " cells instead of " + std::to_string(width));
        rows.push_back({n, std::move(cells)});
    }
    return rows;
}

bool plain_name(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

int whole(const fs::path& file, int line, std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || v < 0)
        bad(file, line, "not a whole number: '" + std::string(s) + "'");
    return v;
}

// Seconds: digits with at most two decimals.
double seconds(const fs::path& file, int line, std::string_view s) {
    size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot), fp = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (ip.empty() || !digits(ip) || !digits(fp) || (dot != std::string_view::npos && (fp.empty() || fp.size() > 2)))
        bad(file, line, "not seconds with at most two decimals: '" + std::string(s) + "'");
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::vector<int> counts(const fs::path& file, int line, const std::string& cell) {
    std::vector<int> out;
    for (const std::string& c : split(cell, ',')) out.push_back(whole(file, line, c));
    return out;
}

std::string join(const std::vector<int>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// The shortest form that reads back as the same double.
std::string num(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// A C string literal of printable ASCII.
std::string literal(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string byte_array(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%02x,", static_cast<unsigned char>(bytes[i]));
        out += buf;
        if (i % 16 == 15) out += "\n    ";
    }
    return out;
}

struct Output {
    std::string body, lyrics, stanza_songs, second_marks, older_list;
    size_t n_lyrics = 0, n_stanza_songs = 0, n_second = 0, n_list = 0;
};

// --- the older lyric texts

void lyrics(const fs::path& dir, Output& out) {
    const fs::path manifest = dir / "lyrics.tsv";
    for (const Row& r : read_manifest(manifest, 7)) {
        const std::string &object = r.cells[0], &flag = r.cells[1], &sound = r.cells[2];
        if (!plain_name(object) || !plain_name(flag) || !plain_name(sound)) bad(manifest, r.line, "bad name");
        int priority = whole(manifest, r.line, r.cells[3]);
        std::vector<int> stanzas = counts(manifest, r.line, r.cells[4]);
        int longest = r.cells[5] == "-" ? -1 : whole(manifest, r.line, r.cells[5]);
        if (r.cells[6] != "yes" && r.cells[6] != "no") bad(manifest, r.line, "commas is 'yes' or 'no'");
        const bool commas = r.cells[6] == "yes";

        const fs::path file = dir / "lyrics" / (object + ".txt");
        const std::string text = read_bytes(file);
        // Every line, the last one too, ends with CR LF; nothing else breaks a line.
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t cr = text.find('\r', start);
            if (cr == std::string::npos || cr + 1 >= text.size() || text[cr + 1] != '\n')
                bad(file, static_cast<int>(lines.size()) + 1, "a line that does not end with CR LF");
            std::string line = text.substr(start, cr - start);
            if (line.find('\n') != std::string::npos) bad(file, static_cast<int>(lines.size()) + 1, "a lone LF");
            lines.push_back(line);
            start = cr + 2;
        }
        std::vector<int> found(1, 0);
        int widest = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            const int n = static_cast<int>(i) + 1;
            if (l.empty()) {
                if (i == 0 || i + 1 == lines.size() || lines[i - 1].empty()) bad(file, n, "an empty line out of place");
                found.push_back(0);
                continue;
            }
            for (char c : l)
                if (!(std::isalpha(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || (commas && c == ',')))
                    bad(file, n, std::string("a character it may not hold: '") + c + "'");
            if (l.front() == ' ' || l.back() == ' ') bad(file, n, "begins or ends with a space");
            widest = std::max(widest, static_cast<int>(l.size()));
            ++found.back();
        }
        if (found != stanzas) bad(file, 0, "stanzas of " + join(found) + " lines, not " + join(stanzas));
        if (longest >= 0 && widest != longest)
            bad(file, 0, "the longest line has " + std::to_string(widest) + " characters, not " + std::to_string(longest));

        const std::string id = std::to_string(out.n_lyrics++);
        out.body += "const char kLyric" + id + "[] = {\n    " + byte_array(text) + "};\n";
        out.lyrics += "    {" + literal(object) + ", " + literal(flag) + ", " + literal(sound) + ", " +
                      std::to_string(priority) + ", kLyric" + id + ", " + std::to_string(text.size()) + "},\n";
    }
}

// --- the stanza objects

void stanzas(const fs::path& dir, Output& out) {
    const fs::path manifest = dir / "stanzas.tsv";
    for (const Row& r : read_manifest(manifest, 7)) {
        const std::string &object = r.cells[0], &sound = r.cells[1];
        if (!plain_name(object) || !plain_name(sound)) bad(manifest, r.line, "bad name");
        int priority = whole(manifest, r.line, r.cells[2]);
        std::vector<int> windows_per = counts(manifest, r.line, r.cells[3]);
        std::vector<int> lines_per = counts(manifest, r.line, r.cells[4]);
        double opens = seconds(manifest, r.line, r.cells[5]), closes = seconds(manifest, r.line, r.cells[6]);
        if (windows_per.size() != lines_per.size()) bad(manifest, r.line, "the two stanza counts differ");

        const fs::path file = dir / "stanzas" / (object + ".txt");
        const std::vector<std::string> lines = read_lines(file);
        struct Window {
            double low, high;
            int line;
        };
        std::vector<Window> all;
        std::vector<int> found_windows, found_lines;
        double last_first = -1;
        const std::string id = std::to_string(out.n_stanza_songs++);
        std::string records;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            auto cells = split(lines[i], '\t');
            if (cells.size() != 2) bad(file, n, "windows, a tab, the text");
            const std::string& text = cells[1];
            if (text.empty() || text.front() == '#' || text.back() == '#' || text.find("##") != std::string::npos)
                bad(file, n, "an empty stanza line");
            for (char c : text)
                if (c < 0x20 || c > 0x7e) bad(file, n, "a character outside printable ASCII");
            found_lines.push_back(static_cast<int>(std::count(text.begin(), text.end(), '#')) + 1);

            std::string win_array;
            auto wins = split(cells[0], ' ');
            double prev = -1;
            for (const std::string& w : wins) {
                auto ends = split(w, '-');
                if (ends.size() != 2) bad(file, n, "a window is low-high: '" + w + "'");
                double low = seconds(file, n, ends[0]), high = seconds(file, n, ends[1]);
                if (!(low < high)) bad(file, n, "a window whose low is not below its high: " + w);
                if (!(low >= prev)) bad(file, n, "windows out of order at " + w);
                prev = high;
                all.push_back({low, high, n});
                win_array += num(low) + ", " + num(high) + ", ";
            }
            // Stanzas first show in the order of the list.
            if (!(all[all.size() - wins.size()].low > last_first)) bad(file, n, "first shows before the stanza above it");
            last_first = all[all.size() - wins.size()].low;
            found_windows.push_back(static_cast<int>(wins.size()));

            const std::string wid = id + "_" + std::to_string(i);
            out.body += "const double kWindows" + wid + "[] = {" + win_array + "};\n";
            records += "    {" + literal(text) + ", kWindows" + wid + ", " + std::to_string(wins.size()) + "},\n";
        }
        if (found_windows != windows_per) bad(file, 0, "windows per stanza " + join(found_windows) + ", not " + join(windows_per));
        if (found_lines != lines_per) bad(file, 0, "lines per stanza " + join(found_lines) + ", not " + join(lines_per));
        // At most one stanza shows at a time: no two windows overlap (they may touch).
        std::sort(all.begin(), all.end(), [](const Window& a, const Window& b) { return a.low < b.low; });
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i].low < all[i - 1].high)
                bad(file, all[i].line, "a window overlaps the one on line " + std::to_string(all[i - 1].line));
        if (all.front().low != opens) bad(file, 0, "the first window opens at " + num(all.front().low) + ", not " + r.cells[5]);
        double last = std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.high < b.high; })->high;
        if (last != closes) bad(file, 0, "the last window closes at " + num(last) + ", not " + r.cells[6]);

        out.body += "const StanzaRecord kStanzas" + id + "[] = {\n" + records + "};\n";
        out.stanza_songs += "    {" + literal(object) + ", " + literal(sound) + ", " + std::to_string(priority) +
                            ", kStanzas" + id + ", " + std::to_string(lines.size()) + "},\n";
    }
}

// --- the second-mark tables

void second_marks(const fs::path& dir, Output& out) {
    const fs::path manifest = dir / "second_marks.tsv";
    const std::vector<Row> rows = read_manifest(manifest, 5);
    // The data files, object by object, line by line in manifest order.
    std::vector<std::string> objects;
    for (const Row& r : rows)
        if (std::find(objects.begin(), objects.end(), r.cells[0]) == objects.end()) objects.push_back(r.cells[0]);
    for (const std::string& object : objects) {
        if (!plain_name(object)) bad(manifest, 0, "bad object name " + object);
        const fs::path file = dir / "second_marks" / (object + ".txt");
        const std::vector<std::string> lines = read_lines(file);
        size_t at = 0;
        for (const Row& r : rows) {
            if (r.cells[0] != object) continue;
            const int n = static_cast<int>(at) + 1;
            if (at >= lines.size()) bad(file, 0, "no table for " + r.cells[1]);
            auto cells = split(lines[at++], '\t');
            if (cells.size() != 2 || cells[0] != r.cells[1]) bad(file, n, "the table of " + r.cells[1] + " belongs here");
            if (!plain_name(cells[0])) bad(file, n, "bad flag name");
            std::vector<int> marks;
            for (const std::string& m : split(cells[1], ' ')) marks.push_back(whole(file, n, m));
            size_t want = static_cast<size_t>(whole(manifest, r.line, r.cells[2]));
            if (marks.size() != want)
                bad(file, n, std::to_string(marks.size()) + " marks, not " + std::to_string(want));
            if (marks.front() != whole(manifest, r.line, r.cells[3]) || marks.back() != whole(manifest, r.line, r.cells[4]))
                bad(file, n, "first or last mark is not " + r.cells[3] + " and " + r.cells[4]);
            for (size_t k = 1; k < marks.size(); ++k)
                if (marks[k] <= marks[k - 1]) bad(file, n, "marks do not rise at " + std::to_string(marks[k]));
            const std::string id = std::to_string(out.n_second++);
            out.body += "const int kSecond" + id + "[] = {" + join(marks) + "};\n";
            out.second_marks += "    {" + literal(object) + ", " + literal(cells[0]) + ", kSecond" + id + ", " +
                                std::to_string(marks.size()) + "},\n";
        }
        if (at != lines.size()) bad(file, static_cast<int>(at) + 1, "a table the manifest does not list");
    }
}

// --- the mark blocks of the older online list

void older_list(const fs::path& dir, Output& out) {
    const fs::path manifest = dir / "older_list.tsv";
    int expect_song = 31;
    for (const Row& r : read_manifest(manifest, 6)) {
        const int song = whole(manifest, r.line, r.cells[0]);
        if (song != expect_song++) bad(manifest, r.line, "songs run from 31 up, one a row");
        if (r.cells[1] != "above" && r.cells[1] != "at_or_above") bad(manifest, r.line, "clock is 'above' or 'at_or_above'");
        const bool second_counter = r.cells[1] == "at_or_above";
        const size_t count = static_cast<size_t>(whole(manifest, r.line, r.cells[2]));
        const double a1 = seconds(manifest, r.line, r.cells[3]), top = seconds(manifest, r.line, r.cells[4]);
        const int below_a1 = whole(manifest, r.line, r.cells[5]);

        const fs::path file = dir / "older_list" / (std::to_string(song) + ".txt");
        std::vector<double> marks;
        int n = 0;
        for (const std::string& l : read_lines(file)) marks.push_back(seconds(file, ++n, l));
        if (marks.size() != count) bad(file, 0, std::to_string(marks.size()) + " marks, not " + std::to_string(count));
        if (count < 2 || count > 100) bad(file, 0, "a block holds 2 to 100 marks, one per latch a1 to a100");
        if (marks.front() != a1) bad(file, 1, "a1 is not " + r.cells[3]);
        if (marks.back() != top) bad(file, static_cast<int>(count), "the top latch is not " + r.cells[4]);
        // All but a1 rise strictly; a1 stands where the manifest says.
        for (size_t k = 2; k < count; ++k)
            if (!(marks[k] > marks[k - 1])) bad(file, static_cast<int>(k) + 1, "marks do not rise");
        int below = static_cast<int>(std::count_if(marks.begin() + 1, marks.end(), [&](double m) { return m < a1; }));
        if (below != below_a1 || std::count(marks.begin(), marks.end(), a1) != 1)
            bad(file, 1, std::to_string(below) + " marks below a1, not " + std::to_string(below_a1));
        if (!second_counter && below_a1 != 0) bad(manifest, r.line, "a1 is the earliest mark of a song-clock block");

        std::string values;
        for (double m : marks) values += num(m) + ", ";
        const std::string id = std::to_string(song);
        out.body += "const double kBlock" + id + "[] = {" + values + "};\n";
        out.older_list += "    {" + id + ", " + (second_counter ? "true" : "false") + ", kBlock" + id + ", " +
                          std::to_string(count) + "},\n";
        ++out.n_list;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed_older <content/older folder> <out.cpp>\n");
        return 2;
    }
    try {
        const fs::path dir = argv[1];
        Output out;
        lyrics(dir, out);
        stanzas(dir, out);
        second_marks(dir, out);
        older_list(dir, out);
        std::string src = "// Generated from content/older/ by tools/embed_older.cpp; do not edit.\n"
                          "#include \"content/older_record.h\"\n\nnamespace lirik::content {\n\nnamespace {\n\n" +
                          out.body + "\n} // namespace\n\n" +
                          "const OlderLyricRecord kOlderLyricRecords[] = {\n" + out.lyrics + "};\n" +
                          "const std::size_t kOlderLyricRecordCount = " + std::to_string(out.n_lyrics) + ";\n" +
                          "const StanzaSongRecord kStanzaSongRecords[] = {\n" + out.stanza_songs + "};\n" +
                          "const std::size_t kStanzaSongRecordCount = " + std::to_string(out.n_stanza_songs) + ";\n" +
                          "const SecondMarkRecord kSecondMarkRecords[] = {\n" + out.second_marks + "};\n" +
                          "const std::size_t kSecondMarkRecordCount = " + std::to_string(out.n_second) + ";\n" +
                          "const OlderListRecord kOlderListRecords[] = {\n" + out.older_list + "};\n" +
                          "const std::size_t kOlderListRecordCount = " + std::to_string(out.n_list) + ";\n" +
                          "\n} // namespace lirik::content\n";
        // Written aside and renamed, so that a stopped build leaves no half file.
        const std::string part = std::string(argv[2]) + ".part";
        {
            std::ofstream f(part, std::ios::binary);
            f << src;
            if (!f) throw Bad("cannot write " + part);
        }
        fs::rename(part, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed_older: %s\n", e.what());
        return 1;
    }
    return 0;
}
