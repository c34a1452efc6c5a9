// The build's check of the older song set's content: a copy of the
// content with one fault is refused, with the file and the fault named.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every "\r\n" as it stands in the file, which the lyric faults below match byte
// for byte. A file that can't be opened reads as empty, so the search in replace() then fails the
// case.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// tool is run on it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Replaces the first `from` in the file by `to`; the case fails when there is none.
std::function<void(const fs::path&)> replace(std::string file, std::string from, std::string to) {
    // The strings are captured by value because the table keeps this function long after replace()
    // has returned. The ASSERT leaves only this lambda: the test body goes on to its second check.
    return [=](const fs::path& dir) {
        std::string text = read(dir / file);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no '" << from << "'";
        write(dir / file, text.replace(at, from.size(), to));
    };
}

struct Fault {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* message;
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class ContentCheck : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        // The process id and the case name give each case its own copy, so cases run in parallel
        // don't meet and the real content is never edited.
        dir = fs::temp_directory_path() / ("lirik_older_check_" + std::to_string(::getpid()) + "_" + GetParam().name);
        // A directory left by a killed run would make the copy fail on files that already exist.
        fs::remove_all(dir);
        fs::copy(fs::path(LIRIK_TEST_DIR) / ".." / "content" / "older", dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The tool's exit status and what it printed.
    std::pair<int, std::string> check() {
        const fs::path out = dir / "out.cpp";
        // 2>&1 joins both output streams, so a message is found whichever one the tool prints it
        // to.
        const std::string cmd = std::string(LIRIK_BIN_DIR) + "/content/embed_older '" + dir.string() + "' '" +
                                out.string() + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string text;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) text += buf;
        // The loop above has read to the end of the output, so the tool can't be stuck on a full
        // pipe here. An exit code of 1 comes back as 1, while a failed popen or a death by signal
        // gives -1.
        int status = p ? pclose(p) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }
    fs::path dir;
};

TEST_P(ContentCheck, RefusesTheFault) {
    // The untouched copy must pass first, otherwise a refusal later would prove nothing about the
    // fault.
    auto [status, clean] = check();
    ASSERT_EQ(status, 0) << "the content as it stands passes: " << clean;
    GetParam().make(dir);
    auto [bad_status, text] = check();
    // Exactly 1 is wanted: a crash gives -1 and a tool the shell can't find gives 127, and neither
    // counts as a refusal.
    EXPECT_EQ(bad_status, 1);
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

// Each name becomes part of a directory and of a test name, so it must be unique and hold only
// letters, digits or underscores. Each message is a part of the expected output: taking 59 out of
// "46 59 67" leaves one mark fewer, hence "8 marks, not 9".
const Fault kFaults[] = {
    {"BlockMissingAMark", replace("older_list/33.txt", "78.72\n", ""), "37 marks, not 38"},
    {"BlockFirstMarkMoved", replace("older_list/31.txt", "13.84\n", "13.85\n"), "a1 is not 13.84"},
    {"BlockMarksOutOfOrder", replace("older_list/33.txt", "78.72\n124.53\n", "124.53\n78.72\n"), "marks do not rise"},
    {"BlockThreeDecimals", replace("older_list/33.txt", "78.72\n", "78.721\n"), "at most two decimals"},
    {"SecondCounterA1Misplaced", replace("older_list.tsv", "52\tat_or_above\t90\t286\t293.87\t87", "52\tat_or_above\t90\t286\t293.87\t86"),
     "87 marks below a1, not 86"},
    {"StanzaWindowsOverlap", replace("stanzas/kupinang_kau.txt", "21-32\t", "21-32.5\t"), "overlaps"},
    {"StanzaWindowInverted", replace("stanzas/tercipta_untukku.txt", "91-103\t", "91-103 156-83\t"), "low is not below"},
    {"StanzaLosesAWindow", replace("stanzas/kesempurnaan_cinta.txt", " 164.5-178", ""), "windows per stanza"},
    {"StanzaLastWindowMoved", replace("stanzas/kesempurnaan_cinta.txt", "178.5-193", "178.5-194"), "closes at 194"},
    {"StanzaGainsALine", replace("stanzas/kesempurnaan_cinta.txt", "Kita punya cela", "Kita punya#cela"), "lines per stanza"},
    {"SecondMarksNotRising", replace("second_marks/kupinang_kau.txt", "46 59 67", "46 67 59"), "do not rise"},
    {"SecondMarksCount", replace("second_marks/kupinang_kau.txt", "46 59 67", "46 67"), "8 marks, not 9"},
    {"LyricStanzaLosesALine", replace("lyrics/butiran_debu.txt", "Terbawa angin senja\r\n", ""), "stanzas of"},
    {"LyricLoneLineFeed", replace("lyrics/samson_diujung_jalan.txt", "berpisah\r\n", "berpisah\n"), "lone LF"},
    {"LyricLineTooLong", replace("lyrics/samson_diujung_jalan.txt", "berpisah", "berpisahan"), "not 35"},
    {"LyricCommaWhereNoneMayStand", replace("lyrics/separuh_aku.txt", "Separuh lagi", "Separuh, lagi"), "may not hold"},
    {"LyricTwoEmptyLines", replace("lyrics/seventeen_jaga_slalu.txt", "\r\n\r\n", "\r\n\r\n\r\n"), "out of place"},
};

INSTANTIATE_TEST_SUITE_P(Older, ContentCheck, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
