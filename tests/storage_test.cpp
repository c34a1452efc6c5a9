// Storage folder, INI files and the settings file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>

#include "platform/services.h"
#include "platform/storage.h"
#include "recording_sink.h"

namespace fs = std::filesystem;
using namespace lirik;
using lirik::testing::RecordingSink;

namespace {

// mkdtemp replaces the X's in the string itself and creates the folder, so two calls never share
// one. The caller removes it.
fs::path make_temp_dir() {
    std::string tmpl = (fs::temp_directory_path() / "lirik-storage-XXXXXX").string();
    return fs::path(mkdtemp(tmpl.data()));
}

// Binary mode and an explicit length let CR, LF and NUL bytes through unchanged. An existing file
// is replaced, and the stream is closed before the function returns, so the bytes can be read
// straight away.
void write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file gives an empty string, the same as an empty one; where that matters, tests ask
// whether the file exists.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the time being. The name is kept as a pointer and must
    // outlive the object; the old value is copied, because setenv may overwrite what getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from set to "": the destructor unsets it
    // in the first case and restores "" in the second.
    std::optional<std::string> old_;
};

// Gives each test a new, empty folder and removes it with all its contents afterwards, so files of
// one test cannot reach another.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { root = make_temp_dir(); }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

} // namespace

// ---------------------------------------------------------------- the folder

TEST_F(StorageTest, CreatesItsFolderWithParents) {
    // Neither "a" nor "b" exists yet; the constructor has to create both.
    Storage s(root / "a" / "b");
    EXPECT_TRUE(s.ready());
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
}

// A name is refused when it is empty, holds a slash, a backslash or a NUL, begins with a dot, or
// is longer than kMaxName. Dots further in are fine, as in "a..b.ini". The NUL case gives its
// length of 8, since without it the string would end at "nul" and be a valid name.
TEST(StorageNames, OnlyPlainNamesInsideTheFolder) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"song1.ogg", true},
        {"global link algoritma99.ini", true},
        {"a..b.ini", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../escape.ini", false},
        {"sub/file.ini", false},
        {"/etc/passwd", false},
        {"..\\escape.ini", false},
        {std::string("nul\0byte", 8), false},
        {".hidden.part", false},
        {std::string(256, 'x'), false},
        {std::string(Storage::kMaxName, 'x'), true},
        {std::string(Storage::kMaxName + 1, 'x'), false},  // its temporary names would not fit
        {std::string(243, 'x'), false},
    };
    // A folder of its own: a storage's start-up sweeps dead processes' temporaries from its folder.
    const fs::path dir = make_temp_dir();
    Storage s(dir);
    for (const Case& c : cases) {
        EXPECT_EQ(Storage::valid_name(c.name), c.valid) << c.name;
        // A refused name gives an empty path, so valid_name and path_of must agree on each case.
        EXPECT_EQ(s.path_of(c.name).empty(), !c.valid) << c.name;
    }
    fs::remove_all(dir);
}

TEST_F(StorageTest, ExistsRemoveRename) {
    Storage s(root / "store");
    write_file(root / "outside.ini", "x");
    write_file(s.path_of("a.ini"), "A");
    write_file(s.path_of("b.ini"), "B");

    EXPECT_TRUE(s.exists("a.ini"));
    EXPECT_FALSE(s.exists("c.ini"));
    // The file b.ini already exists here; its "B" is gone afterwards and "A" stands in its place.
    EXPECT_TRUE(s.rename("a.ini", "b.ini"));  // replaces the target
    EXPECT_FALSE(s.exists("a.ini"));
    EXPECT_EQ(read_file(s.path_of("b.ini")), "A");
    // The rename above has taken a.ini away, so this one has no source and reports false without
    // creating c.ini.
    EXPECT_FALSE(s.rename("a.ini", "c.ini"));  // nothing to rename
    EXPECT_TRUE(s.remove("b.ini"));
    // Removing a file that is no longer there reports false, so the result tells whether something
    // was removed.
    EXPECT_FALSE(s.remove("b.ini"));

    // Names that would step outside do nothing there.
    EXPECT_FALSE(s.exists("../outside.ini"));
    // outside.ini really exists next to the store folder, so a name that was merely joined to the
    // folder would find it, and remove would delete it.
    EXPECT_FALSE(s.remove("../outside.ini"));
    EXPECT_FALSE(s.rename("../outside.ini", "moved.ini"));
    EXPECT_TRUE(fs::exists(root / "outside.ini"));
}

// XDG_DATA_HOME counts only when it holds an absolute path; unset, empty and relative values all
// fall back to .local/share below HOME.
TEST(StorageFolders, DefaultFoldersFollowXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expect;  // below $HOME when relative
    } cases[] = {
        {"/srv/data", "/srv/data/lirik"},
        {nullptr, ".local/share/lirik"},
        {"", ".local/share/lirik"},
        {"relative/dir", ".local/share/lirik"},  // not absolute: ignored
    };
    // Pinned so that the expected paths do not depend on who runs the test; the old value comes
    // back when the test ends.
    ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        fs::path want = c.expect[0] == '/' ? fs::path(c.expect) : fs::path("/home/tester") / c.expect;
        EXPECT_EQ(Storage::default_folder(), want) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv cfg("XDG_CONFIG_HOME", "/etc/cfg");
    EXPECT_EQ(Settings::default_path(), fs::path("/etc/cfg/lirik/settings.ini"));
    // Put on top of the previous object and not in its place. Destruction runs in reverse, so this
    // one first restores "/etc/cfg" and the other then restores what the test began with.
    ScopedEnv nocfg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Settings::default_path(), fs::path("/home/tester/.config/lirik/settings.ini"));
}

// ---------------------------------------------------------------- INI files

TEST_F(StorageTest, IniRoundTripOfTextsAndNumbers) {
    Storage s(root);
    // Chosen to be hard to print: 0.1 and 1/3 have no exact binary form, and the largest and the
    // smallest double sit at the ends of the exponent range. They are compared with ==, so the
    // text in the file must carry enough digits to give back the same bits.
    const double numbers[] = {0,
                              7,
                              -2.5,
                              0.1,
                              1.0 / 3,
                              123456789.125,
                              1e-300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              500};
    {
        Ini ini(s, "bukavideo.ini");
        for (size_t i = 0; i < std::size(numbers); ++i)
            ini.write_real("global", "global.n" + std::to_string(i), numbers[i]);
        ini.write_string("global", "global.judul1", "Band - Lagu#baris dua");
        ini.write_string("other", "k", "with \"quotes\" inside");
        // close() tells whether storing worked; the destructor stores as well but cannot report
        // it.
        EXPECT_TRUE(ini.close());
    }
    // A new object, so the values come from the file and not from the memory of the writer.
    Ini back(s, "bukavideo.ini");
    for (size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(back.read_real("global", "global.n" + std::to_string(i), -1), numbers[i]) << i;
    EXPECT_EQ(back.read_string("global", "global.judul1", ""), "Band - Lagu#baris dua");
    EXPECT_EQ(back.read_string("other", "k", ""), "with \"quotes\" inside");
    EXPECT_EQ(back.read_real("global", "global.missing", 42), 42);
    EXPECT_EQ(back.read_string("nosection", "global.judul1", "def"), "def");

    // One file, nothing left beside it.
    int files = 0;
    // The comma expression adds 1 for each entry and uses e, which would otherwise bring a warning
    // about an unused variable.
    for (const auto& e : fs::directory_iterator(root)) files += (void(e), 1);
    EXPECT_EQ(files, 1);
}

TEST_F(StorageTest, IniWritesKeepOtherKeysAndOverwriteInPlace) {
    Storage s(root);
    // CRLF line ends on purpose: the comparison at the end shows that a store writes the file anew
    // with LF.
    write_file(s.path_of("f.ini"), "[global]\r\nglobal.a=\"1\"\r\nglobal.b=\"2\"\r\n");
    {
        Ini ini(s, "f.ini");
        ini.write_real("global", "global.b", 3);
        ini.write_real("global", "global.c", 4);
    }  // closing on destruction stores
    Ini back(s, "f.ini");
    EXPECT_EQ(back.read_real("global", "global.a", 0), 1);
    EXPECT_EQ(back.read_real("global", "global.b", 0), 3);
    EXPECT_EQ(back.read_real("global", "global.c", 0), 4);
    // Compared byte for byte: b keeps its place between a and c, the new key goes to the end of
    // its section, and numbers are written in quotes without a trailing ".0".
    EXPECT_EQ(read_file(s.path_of("f.ini")), "[global]\nglobal.a=\"1\"\nglobal.b=\"3\"\nglobal.c=\"4\"\n");
}

// Reading a default does not count as a change, so close() succeeds without creating the file.
TEST_F(StorageTest, IniOnlyStoresWhenChanged) {
    Storage s(root);
    {
        Ini ini(s, "absent.ini");
        EXPECT_EQ(ini.read_string("global", "global.judul1", "link"), "link");
        EXPECT_TRUE(ini.close());
    }
    EXPECT_FALSE(s.exists("absent.ini"));

    Ini bad(s, "../escape.ini");  // reads defaults, stores nothing anywhere
    // The write is accepted in memory and refused on closing, since the name has no place in the
    // folder.
    bad.write_string("global", "k", "v");
    EXPECT_FALSE(bad.close());
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.ini"));
}

// Blanks around section, key and value are dropped, but not those within quotes. Only the outer
// pair of quotes is removed: "a "b" c" reads as a "b" c, and a quote that is never closed is
// dropped. The first '=' parts key from value, so k=a=b gives "a=b". Of two equal keys the first
// counts, and a section that appears twice is one section.
TEST(IniValues, QuotedOrNotAndAnyLineEnding) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"[global]\nk=\"v\"\n", "v"},
        {"[global]\nk=v\n", "v"},
        {"[global]\r\nk=\"v\"\r\n", "v"},
        {"[global]\r\nk=v\r\n", "v"},
        {"  [ global ]  \n  k  =  \"v\"  \n", "v"},
        {"[global]\nk=\"a \"b\" c\"\n", "a \"b\" c"},
        {"[global]\nk=\"unclosed\n", "unclosed"},
        {"[global]\nk=\n", ""},
        {"[global]\nk=a=b\n", "a=b"},
        {"[global]\nk=first\nk=second\n", "first"},
        {"\xEF\xBB\xBF[global]\nk=v", "v"},  // byte order mark, no final line end
        {"[other]\nk=x\n[global]\nk=v\n[other]\nj=y\n", "v"},
        {"[global]\n; comment\n#k=no\nk=v\n", "v"},
        {"[global]\rk=\"v\"\r", "v"},  // CR only
        {"[global]\rj=1\rk=v", "v"},
        {"[a]\rj=1\r\n[global]\nk=v\r\n", "v"},  // mixed line ends
        {"\n\xEF\xBB\xBF[global]\nk=v\n", "v"},  // a byte order mark after a blank line
        {"[other]\nk=x\n\xEF\xBB\xBF[global]\nk=v\n", "v"},  // two files joined end to end
        {"[global]\n\xEF\xBB\xBF k=v\n", "v"},
        {"[global]\n[other\n[global]\nk=v\n", "v"},  // a good header after a bad one counts again
    };
    fs::path dir = make_temp_dir();
    for (const Case& c : cases) {
        write_file(dir / "f.ini", c.text);
        // This constructor takes a path and no Storage, which is enough for reading.
        Ini ini(dir / "f.ini");
        EXPECT_EQ(ini.read_string("global", "k", "DEF"), c.want) << c.text;
    }
    fs::remove_all(dir);
}

// Malformed text is no error: the lines that make no sense are skipped and lookups give the
// default. Keys below a header without its ']' belong to no section; in particular they do not
// fall to the section before it.
TEST(IniValues, MalformedInputReadsDefaults) {
    std::string binary;
    // 7919 is odd, so i * 7919 runs through all 256 byte values before it repeats. The 4096 bytes
    // hold each value 16 times, among them line ends, brackets, '=' and NUL.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    // The one text here with a real k in "global", so the check for k below leaves it out; k2 is
    // missing from it as from the others.
    std::string long_line = "[global]\nk=" + std::string(10u << 20, 'x');
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no section", "k=\"v\"\n"},
        {"binary bytes", binary},
        {"no '='", "[global]\nk \"v\"\n"},
        {"unclosed section", "[global\nk=v\n"},
        {"nul bytes", std::string("[glo\0bal]\nk\0=v\n", 15)},
        {"html", "<html><body>Not found</body></html>"},
        {"10 MB line", std::string(10u << 20, 'q')},
        {"10 MB value of another key", long_line},
        {"keys under an unclosed header", "[global]\nj=1\n[other\nk=v\n"},
        {"keys under an unclosed header, CR only", "[global]\rj=1\r[other\rk=v\r"},
    };
    fs::path dir = make_temp_dir();
    for (const Case& c : cases) {
        write_file(dir / "f.ini", c.text);
        Ini ini(dir / "f.ini");
        EXPECT_EQ(ini.read_string("global", "k2", "DEF"), "DEF") << c.name;
        EXPECT_EQ(ini.read_real("global", "k2", 9), 9) << c.name;
        if (c.text != long_line) {
            EXPECT_EQ(ini.read_string("global", "k", "DEF"), "DEF") << c.name;
        }
    }
    // Good lines after garbage still count.
    write_file(dir / "f.ini", binary + "\n[global]\nk=\"v\"\n");
    // The line end put before the header matters: the binary bytes may end in the middle of a
    // line, which would swallow the header.
    EXPECT_EQ(Ini(dir / "f.ini").read_string("global", "k", "DEF"), "v");
    write_file(dir / "f.ini", long_line + "\nk2=\"v\"\n");
    // The key behind a 10 MiB line is found, so a long line neither ends the parse nor shifts what
    // follows.
    EXPECT_EQ(Ini(dir / "f.ini").read_string("global", "k2", "DEF"), "v");
    fs::remove_all(dir);
}

// Quotes and outer blanks go first, then the whole rest must be a decimal number. "12abc" gives
// the default and not 12, "1,5" is not cut to 1, and hexadecimal is refused.
TEST(IniValues, NumbersParseOnlyWhenWholeValueIsANumber) {
    struct Case {
        const char* value;
        double want;  // the default is -1
    } cases[] = {
        {"7", 7},     {"\"7\"", 7},  {"+3", 3},       {" 4 ", 4},     {"1e3", 1000}, {"-0.25", -0.25},
        {"abc", -1},  {"", -1},      {"12abc", -1},   {"1,5", -1},    {"0x10", -1},  {"--1", -1},
        {"+", -1},    {"1 2", -1},   {"500", 500},
    };
    fs::path dir = make_temp_dir();
    for (const Case& c : cases) {
        write_file(dir / "f.ini", std::string("[global]\nk=") + c.value + "\n");
        EXPECT_EQ(Ini(dir / "f.ini").read_real("global", "k", -1), c.want) << c.value;
    }
    fs::remove_all(dir);
}

namespace {
// Makes C++ streams write a comma for the decimal point and a dot between groups of three digits:
// 1234567.75 in fixed notation becomes 1.234.567,75. The "\3" is the group size as a character
// code, not the digit 3.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST_F(StorageTest, NumbersIgnoreADecimalCommaLocale) {
    // Both the C locale (printf, strtod) and the C++ global locale (streams) use a comma here.
    std::string old_c = std::setlocale(LC_ALL, nullptr);
    bool c_comma = false;
    // setlocale returns null and changes nothing when a locale is not installed, so the loop takes
    // the first that exists.
    for (const char* name : {"id_ID.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            c_comma = true;
            break;
        }
    // The locale owns the facet and deletes it. A locale built from a facet has no name, and
    // setting a nameless one as global leaves the C locale alone, so the one chosen above stays in
    // force.
    std::locale old_cpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));

    Storage s(root);
    {
        Ini ini(s, "n.ini");
        ini.write_real("global", "a", 2.5);
        ini.write_real("global", "b", 1234567.75);
    }
    // Both directions have to happen before the locales are put back: the numbers were written
    // under the comma, and they are parsed under it here.
    std::string text = read_file(s.path_of("n.ini"));
    Ini back(s, "n.ini");
    double a = back.read_real("global", "a", 0), b = back.read_real("global", "b", 0);

    // Restored before the checks, so that their messages print normally. The C++ locale goes
    // first: setting a named one also sets the C locale, which the next line then returns to its
    // old value.
    std::locale::global(old_cpp);
    std::setlocale(LC_ALL, old_c.c_str());
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 1234567.75);
    EXPECT_NE(text.find("a=\"2.5\""), std::string::npos) << text;
    EXPECT_NE(text.find("b=\"1234567.75\""), std::string::npos) << text;
    // Without such a locale the test still passes but shows less, so it says so.
    if (!c_comma) std::cout << "[ note ] no decimal-comma C locale installed; only the C++ locale was changed\n";
}

namespace {
// Hidden files in the folder: our temporary files.
std::vector<std::string> hidden_files(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().front() == '.') out.push_back(e.path().filename().string());
    return out;
}

// With position 0, rfind looks at the beginning of the line alone, so this is a prefix test; tests
// can leave out the rest of a message.
bool has_line(const RecordingSink& sink, std::string_view start) {
    for (const std::string& l : sink.lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}
}  // namespace

// A name is refused when the line written for it would read back as something else. The key "[y]"
// would give the line [y]="bad", which is a header, and the keys after it would land in section y.
// Names with outer blanks, a comment sign in front or a line end inside would be trimmed, skipped
// or split.
TEST_F(StorageTest, IniRefusesSectionsAndKeysThatWouldNotReadBack) {
    struct Case {
        const char* name;
        std::string section, key;
    } cases[] = {
        {"key like a header", "global", "[y]"},
        {"key like an open header", "global", "[y"},
        {"key with '='", "global", "a=b"},
        {"key with LF", "global", "line\nbreak"},
        {"key with CR", "global", "cr\rbreak"},
        {"empty key", "global", ""},
        {"key with a leading space", "global", " k"},
        {"key with a trailing tab", "global", "k\t"},
        {"key like a comment", "global", ";k"},
        {"key like a hash comment", "global", "#k"},
        {"key after a byte order mark", "global", "\xEF\xBB\xBFk"},
        {"section with ']'", "x]y", "k"},
        {"section with LF", "two\nlines", "k"},
        {"section with CR", "two\rlines", "k"},
        {"section with a space around", " global", "k"},
    };
    Storage s(root);
    RecordingSink sink;
    s.set_sink(&sink);
    // The contents expected after a refused write followed by a good one: b joins a in "global",
    // and no other section appears.
    const Ini::Contents want = {{"global", {{"a", "1"}, {"b", "2"}}}};
    for (const Case& c : cases) {
        const std::string before = "[global]\na=\"1\"\n";
        write_file(s.path_of("f.ini"), before);
        // The sink is shared by all cases; without this a line from an earlier case would satisfy
        // the check.
        sink.lines.clear();
        {
            Ini ini(s, "f.ini");
            ini.write_string(c.section, c.key, "bad");
            EXPECT_TRUE(ini.close()) << c.name;  // nothing changed, nothing to store
        }
        EXPECT_EQ(read_file(s.path_of("f.ini")), before) << c.name;
        EXPECT_TRUE(has_line(sink, "ini refused f.ini")) << c.name;

        // Keys written after a refused one stay in their own section.
        {
            Ini ini(s, "f.ini");
            ini.write_string(c.section, c.key, "bad");
            ini.write_string("global", "b", "2");
        }
        // Compares the whole contents and not just b, so a stray section or key from the refused
        // write would show.
        EXPECT_EQ(Ini(s, "f.ini").contents(), want) << c.name;
    }

    // Odd but faithful names and free values are stored and read back as written.
    {
        // An empty section name means the keys that stand before the first header.
        Ini ini(s, "odd.ini");
        ini.write_string("", "top", "first");
        ini.write_string("global", "say\"hi\"", "a=b [c] ; d # e");
        // Brackets do no harm where they cannot be taken for a header: the section holds no ']'
        // and the key does not begin with '['. The quotes around a stored value keep its outer
        // blanks.
        ini.write_string("a[1", "k[1]", " spaced \"quoted\" ");
        ini.write_string("global", "nl", "one\ntwo");
    }
    // A line end inside a value cannot be kept in a one-line format: "one\ntwo" comes back with a
    // blank in its place. Unlike a bad name, such a value is not refused.
    const Ini::Contents odd = {{"", {{"top", "first"}}},
                               {"global", {{"say\"hi\"", "a=b [c] ; d # e"}, {"nl", "one two"}}},
                               {"a[1", {{"k[1]", " spaced \"quoted\" "}}}};
    EXPECT_EQ(Ini(s, "odd.ini").contents(), odd);
}

// Storing rewrites the file from what was parsed, so after a partial read it would cut off the
// rest. close() therefore reports false and leaves the file as it was.
TEST_F(StorageTest, IniNotReadWholeIsNeverStored) {
    Storage s(root);
    RecordingSink sink;
    s.set_sink(&sink);
    const std::string head = "[global]\nk=\"v\"\n";
    write_file(s.path_of("big.ini"), head);
    fs::resize_file(s.path_of("big.ini"), Ini::kMaxRead + 10);  // the rest reads as NUL bytes
    {
        Ini ini(s, "big.ini");
        EXPECT_EQ(ini.read_string("global", "k", ""), "v");  // what came before the limit still reads
        ini.write_string("global", "k2", "x");
        EXPECT_FALSE(ini.close());
    }
    // Size and first bytes are checked separately, which avoids loading the whole file to compare
    // it.
    EXPECT_EQ(fs::file_size(s.path_of("big.ini")), Ini::kMaxRead + 10);
    std::string start(head.size(), '\0');
    std::ifstream(s.path_of("big.ini"), std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, head);
    EXPECT_TRUE(has_line(sink, "ini refused big.ini")) << ::testing::PrintToString(sink.lines);
    // The refusal must not leave a temporary file behind either.
    EXPECT_TRUE(hidden_files(root).empty());

    // At the limit exactly the file is whole.
    fs::resize_file(s.path_of("big.ini"), Ini::kMaxRead);
    {
        // The NUL bytes after the first two lines are still there, as one long line without
        // meaning; they do not hinder the write.
        Ini ini(s, "big.ini");
        ini.write_string("global", "k2", "x");
        EXPECT_TRUE(ini.close());
    }
    EXPECT_EQ(Ini(s, "big.ini").read_string("global", "k2", ""), "x");
}

// The system's files hold a few hundred keys at most (301 in a title file
// with its check title, 100 in a timing table, 20 in the unlock record).
// A file of far more is refused whole: logged once, read as empty, never
// stored, and the storage keeps nothing of its parse.
TEST_F(StorageTest, IniOfMoreThan4096KeysIsRefusedReadsAsEmptyAndIsNeverStored) {
    // Gives k0 to k(n-1), each with the value 1, either all under [global] or each under a section
    // of its own, s0, s1 and so on.
    auto tiny_keys = [](int n, bool own_sections = false) {
        std::string t = own_sections ? "" : "[global]\n";
        for (int i = 0; i < n; ++i) t += (own_sections ? "[s" + std::to_string(i) + "]\n" : "") + "k" + std::to_string(i) + "=1\n";
        return t;
    };
    // Holds one distinct key but 4097 key lines, to show that the limit counts lines and not
    // different names.
    std::string one_key_again = "[global]\n";
    for (int i = 0; i < 4097; ++i) one_key_again += "k0=1\n";
    std::string titles = "[global]\n";
    for (int n = 1; n <= 300; ++n) titles += "global.judul" + std::to_string(n) + "=\"Band - Lagu " + std::to_string(n) + "\"\n";
    titles += "global.check=\"Lirik Band - Lagu Pertamaku\"\n";
    struct Case {
        const char* name;
        std::string text;
        std::string section, last_key, last_value;  // the file's last key, and what it reads
        bool read;
    } cases[] = {
        {"4,096 tiny keys", tiny_keys(4096), "global", "k4095", "1", true},
        {"a title file of 301 keys", titles, "global", "global.check", "Lirik Band - Lagu Pertamaku", true},
        {"4,097 tiny keys", tiny_keys(4097), "global", "k4096", "default", false},
        {"4,097 sections of a key each", tiny_keys(4097, true), "s4096", "k4096", "default", false},
        {"one key 4,097 times", one_key_again, "global", "k0", "default", false},
    };
    // 4096 keys are still read and 4097 are not. Asking for the last key also shows that an
    // accepted file was read to its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that no parse or file of the case before can answer.
        Storage s(root / c.name);
        RecordingSink sink;
        s.set_sink(&sink);
        write_file(s.path_of("f.ini"), c.text);
        std::shared_ptr<const Ini> ini = s.read_ini("f.ini");
        EXPECT_EQ(ini->read_string(c.section, c.last_key, "default"), c.last_value);
        EXPECT_EQ(ini->contents().empty(), !c.read);
        // Compares pointers: the second call must return the same object. This holds for a refused
        // file as well, whose empty result is kept so that it is neither parsed nor logged again.
        EXPECT_EQ(s.read_ini("f.ini"), ini);  // parsed once while unchanged
        if (c.read) {
            EXPECT_TRUE(sink.lines.empty()) << ::testing::PrintToString(sink.lines);
            continue;
        }
        // Exactly one line after two reads. The count is taken before the write below, which opens
        // the file once more.
        ASSERT_EQ(sink.lines.size(), 1u) << ::testing::PrintToString(sink.lines);
        EXPECT_TRUE(has_line(sink, "ini refused f.ini: more than 4096 ")) << sink.lines[0];
        // A write would lose what was not read: the file stays as it is.
        {
            Ini w(s, "f.ini");
            // k0 is a key the file does have, so even a plain overwrite is refused.
            w.write_string("global", "k0", "2");
            EXPECT_FALSE(w.close());
        }
        EXPECT_EQ(read_file(s.path_of("f.ini")), c.text);
        EXPECT_TRUE(hidden_files(s.folder()).empty());
    }
}

// A parse is not kept for a file the storage has removed or renamed away
// (an incoming file swapped in, or deleted before the next fetch).
TEST_F(StorageTest, AParseIsLetGoWhenItsFileIsRemovedOrRenamedAway) {
    Storage s(root);
    write_file(s.path_of("a.ini"), "[global]\nk=\"1\"\n");
    write_file(s.path_of("b.ini"), "[global]\nk=\"2\"\n");
    write_file(s.path_of("c.ini"), "[global]\nk=\"3\"\n");
    // Weak pointers do not keep a parse alive themselves, so while they are valid it is the
    // storage that holds it; expired() then shows the moment it lets go.
    std::weak_ptr<const Ini> a = s.read_ini("a.ini"), b = s.read_ini("b.ini"), c = s.read_ini("c.ini");
    EXPECT_FALSE(a.expired());  // kept while the file is unchanged
    // Both parses must go: a.ini is no longer there, and c.ini now has other contents. A parse of
    // c.ini kept past this would still answer "3".
    EXPECT_TRUE(s.rename("a.ini", "c.ini"));
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(c.expired());
    EXPECT_TRUE(s.remove("b.ini"));
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(s.read_ini("c.ini")->read_string("global", "k", ""), "1");
    // A file that is gone gives an object with no keys and not a null pointer, so the call can be
    // chained.
    EXPECT_EQ(s.read_ini("a.ini")->read_string("global", "k", "none"), "none");
}

// A write goes to a temporary file that then takes the name of the real one. If that temporary
// were opened through a link already lying there, the data would end up in the link's target.
TEST_F(StorageTest, IniWritesNeverFollowALinkAtATemporaryName) {
    Storage s(root / "store");
    write_file(root / "victim", "untouched");
    // Links at the old shared name and at the first names a write of this process would try.
    fs::create_symlink(root / "victim", s.folder() / ".f.ini.tmp");
    // Takes up fifty names of the form .f.ini.PID-N.tmp with this process's own id. The write is
    // still expected to succeed, so it has to get past names already in use.
    for (int n = 1; n <= 50; ++n)
        fs::create_symlink(root / "victim", s.folder() / (".f.ini." + std::to_string(getpid()) + "-" +
                                                          std::to_string(n) + ".tmp"));
    {
        Ini ini(s, "f.ini");
        ini.write_string("global", "k", "v");
        EXPECT_TRUE(ini.close());
    }
    EXPECT_EQ(read_file(root / "victim"), "untouched");
    EXPECT_EQ(Ini(s, "f.ini").read_string("global", "k", ""), "v");
    // symlink_status looks at the entry itself. is_regular_file on the plain path would follow a
    // link and be true for one pointing at the victim.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.path_of("f.ini"))));
}

// Two processes write one file over and over while a third reads it; then
// both are killed in the middle of their writes.
TEST_F(StorageTest, IniTwoWritersAtOnceNeverTearTheFile) {
    constexpr int kKeys = 200;
    Storage s(root);
    // Never returns: each round opens the file, sets all the keys to one value and closes it,
    // until the process is killed. In a whole file, then, all 200 values are equal.
    auto writer = [&](const std::string& tag) {
        for (long gen = 0;; ++gen) {
            Ini ini(s, "f.ini");
            // Each writer's values have their own length, so a mixed file shows.
            std::string v = tag + std::to_string(gen);
            for (int k = 0; k < kKeys; ++k) ini.write_string("global", "global.k" + std::to_string(k), v);
            ini.close();
        }
    };
    {
        // Written before the fork, so the reader finds a complete file even if it runs ahead of
        // both writers.
        Ini ini(s, "f.ini");
        for (int k = 0; k < kKeys; ++k) ini.write_string("global", "global.k" + std::to_string(k), "start");
    }
    pid_t pids[2];
    const char* tags[2] = {"a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};
    for (int i = 0; i < 2; ++i) {
        pids[i] = fork();
        ASSERT_GE(pids[i], 0);
        if (pids[i] == 0) {
            writer(tags[i]);
            // Not reached while the writer loops. It would end the child here, where a return
            // would let it go on with the rest of the test run.
            _exit(0);
        }
    }
    int torn = 0;
    // A read counts as torn when a value differs from that of k0, for instance "a7" beside a value
    // of the other writer, or when k0 itself is missing.
    for (int read = 0; read < 300; ++read) {
        Ini ini(s, "f.ini");
        std::string first = ini.read_string("global", "global.k0", "MISSING");
        for (int k = 1; k < kKeys; ++k)
            if (ini.read_string("global", "global.k" + std::to_string(k), "MISSING") != first) {
                ++torn;
                break;
            }
        if (first == "MISSING") ++torn;
    }
    for (pid_t p : pids) kill(p, SIGKILL);
    // Waiting has a purpose beyond tidiness: until it is collected, a killed child keeps its
    // process id, and the sweep at the next start clears the temporaries of dead processes.
    for (pid_t p : pids) waitpid(p, nullptr, 0);
    EXPECT_EQ(torn, 0) << "of 300 reads";

    // Whatever a killed writer left beside the file goes at the next start.
    Storage again(root);
    EXPECT_TRUE(hidden_files(root).empty()) << ::testing::PrintToString(hidden_files(root));
    Ini last(again, "f.ini");
    // Killed in the middle of a write, the writers must still leave the last complete version: one
    // section with all 200 keys.
    EXPECT_EQ(last.contents().size(), 1u);
    EXPECT_EQ(last.contents()[0].second.size(), static_cast<size_t>(kKeys));
}

// ---------------------------------------------------------------- settings

TEST(SettingsFile, DefaultsPointAtTheLoopbackSample) {
    // The file names contain blanks, which a link has to carry as %20.
    Settings d = Settings::defaults();
    EXPECT_EQ(d.link_judul, "http://127.0.0.1:8765/global%20judul.ini?dl=1");
    EXPECT_EQ(d.link_algoritma, "http://127.0.0.1:8765/global%20link%20algoritma.ini?dl=1");
    EXPECT_EQ(d.link_link, "http://127.0.0.1:8765/global%20link.ini?dl=1");
    EXPECT_EQ(d.link_text, "http://127.0.0.1:8765/global%20text.ini?dl=1");
    EXPECT_EQ(d.link_info, "http://127.0.0.1:8765/info.ini?dl=1");
    EXPECT_EQ(d.check_title.size(), 27u);
    // Placeholders of our own, which the stand-in takes as it takes any.
    EXPECT_EQ(d.ads_app_id, "lirik-ads-app-0000");
    EXPECT_EQ(d.ads_banner_id, "lirik-ads-banner-0001");
    EXPECT_EQ(d.ads_interstitial_id, "lirik-ads-interstitial-0002");
    EXPECT_EQ(d.ads_rewarded_id, "lirik-ads-rewarded-0003");
}

TEST_F(StorageTest, SettingsReadWhatIsGivenAndDefaultTheRest) {
    Settings d = Settings::defaults();
    // A missing settings file is a normal case and gives the defaults, with no error to handle.
    Settings none = Settings::load(root / "missing.ini");
    EXPECT_EQ(none.link_judul, d.link_judul);
    EXPECT_EQ(none.ads_app_id, d.ads_app_id);

    write_file(root / "settings.ini",
               "[settings]\r\nads_app_id=\"lirik-ads-app-1\"\r\nlink_info=http://example.test/info.ini?dl=1\r\n"
               "check_title=\"Band Lain - Judul Lagunya Ini\"\r\n[other]\r\nlink_judul=\"ignored\"\r\n");
    // The file mixes values with and without quotes, and the link holds a second '=' that must
    // stay in the value. The link_judul under [other] must have no effect, as settings are read
    // from [settings] alone.
    Settings s = Settings::load(root / "settings.ini");
    EXPECT_EQ(s.ads_app_id, "lirik-ads-app-1");
    EXPECT_EQ(s.link_info, "http://example.test/info.ini?dl=1");
    // 29 characters against the 27 of the default, so a title of another length is taken as it is.
    EXPECT_EQ(s.check_title, "Band Lain - Judul Lagunya Ini");
    EXPECT_EQ(s.link_judul, d.link_judul);
    EXPECT_EQ(s.ads_rewarded_id, d.ads_rewarded_id);
}
