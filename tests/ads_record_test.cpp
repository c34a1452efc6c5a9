// The unlock record "bukavideo.ini": its keys and values, a write that
// fails, and a writer killed at random moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "ads/unlock_record.h"
#include "platform/storage.h"
#include "shell_support.h"

// Handed to the child so that it runs in the same environment as the test.
extern char** environ;

using namespace lirik;
namespace fs = std::filesystem;

namespace {

// Declare it before any Writer of the same scope: destruction runs in reverse, so the child is
// killed before its folder is removed.
struct Folder {
    fs::path path = shell_test::options().storage;
    ~Folder() { fs::remove_all(path); }
};

std::string file_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The unlock writer as a child process, its standard output on a pipe.
struct Writer {
    pid_t pid = -1;
    int out = -1;

    // The arguments are the folder, then optionally the first and last slot and a limit on file
    // size. The child prints "ready", then "ok n" or "failed n" for each slot; with the folder
    // alone it writes 20 slots.
    explicit Writer(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), LIRIK_UNLOCK_WRITER);
        // The pointers lead into the strings of `args`, which must not change from here until the
        // spawn. The list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, LIRIK_UNLOCK_WRITER, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go, or `rest` would never see the end of the
        // output and would block for ever.
        close(fds[1]);
        out = fds[0];
    }
    ~Writer() {
        // `wait` sets the pid to -1, so a child already reaped is not signalled again; its number
        // may belong to another process by then.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
    // Reads up to and including the next line break.
    std::string line() {
        // Reads single bytes so that nothing behind the line break is taken from the pipe; `rest`
        // still finds it there.
        std::string s;
        char c;
        while (read(out, &c, 1) == 1 && c != '\n') s += c;
        return s;
    }
    // Returns at the end of the output, so it waits for a living child to finish. After a kill it
    // yields what was still in the pipe.
    std::string rest() {
        std::string s;
        char buf[512];
        for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
        return s;
    }
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    void kill_now() {
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. The wait makes sure
        // that it is gone before a test looks at the file.
        kill(pid, SIGKILL);
        wait();
    }
};

int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size()) ++n;
    return n;
}

// The record holds slots 1 to n and nothing else, each line whole; no
// other file in the folder is one the app could open by name.
void expect_whole_record(const fs::path& folder, int n) {
    const fs::path file = folder / ads::kUnlockRecordFile;
    // Killed before its first write landed, the writer may leave no file at all.
    if (n == 0 && !fs::exists(file)) return;
    const std::string text = file_text(file);
    // Group 2 is the slot in the key and group 3 the value. The outer group is optional, so an
    // empty line passes too.
    static const std::regex line(R"re((\[global\]|global\.bukavideo([0-9]+)="([0-9]+)")?)re");
    std::istringstream lines(text);
    int keys = 0;
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << "torn line: " << l;
        if (m[2].matched) {
            ++keys;
            EXPECT_EQ(m[2], m[3]);
            // Keys must run 1, 2, 3 without a gap, in the order the child writes them; a record of
            // slots 7 and 12 would fail here.
            EXPECT_EQ(std::stoi(m[2]), keys);
        }
    }
    EXPECT_FALSE(text.empty());
    // `getline` also accepts a last line that lacks its break, so a cut there needs this check.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(keys, n);
    Storage storage(folder);
    Ini ini(storage, ads::kUnlockRecordFile);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(ini.read_real("global", ads::unlock_key(k), 0), k);
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == ads::kUnlockRecordFile || !Storage::valid_name(name)) << "left for the reader: " << name;
    }
}

} // namespace

TEST(UnlockRecord, EachSlotIsAKeyHoldingItsOwnNumber) {
    Folder dir;
    Storage storage(dir.path);
    ASSERT_TRUE(ads::write_unlock(storage, 7));
    ASSERT_TRUE(ads::write_unlock(storage, 12));
    ASSERT_TRUE(ads::write_unlock(storage, 7));  // again: nothing changes
    const std::string text = file_text(dir.path / "bukavideo.ini");
    // Keys stand in the order of their first write, and the repeated 7 adds no second line.
    EXPECT_EQ(text, "[global]\nglobal.bukavideo7=\"7\"\nglobal.bukavideo12=\"12\"\n");
    Ini ini(storage, "bukavideo.ini");
    EXPECT_EQ(ini.read_real("global", "global.bukavideo7", 0), 7);
    EXPECT_EQ(ini.read_real("global", "global.bukavideo12", 0), 12);
}

TEST(UnlockRecord, AWriteOnAFullDiskLeavesTheOldRecord) {
    Folder dir;
    {
        Writer w({dir.path.string(), "1", "1"});
        EXPECT_EQ(w.line(), "ready");
        EXPECT_EQ(w.line(), "ok 1");
        EXPECT_EQ(w.wait(), 0);
    }
    const std::string before = file_text(dir.path / "bukavideo.ini");
    {
        // No file may grow beyond the record's present size.
        Writer w({dir.path.string(), "2", "3", std::to_string(before.size())});
        EXPECT_EQ(w.line(), "ready");
        EXPECT_EQ(w.line(), "failed 2");
        EXPECT_EQ(w.line(), "failed 3");
        // Failed writes do not end the child: it tries both slots and still exits with 0.
        EXPECT_EQ(w.wait(), 0);
    }
    EXPECT_EQ(file_text(dir.path / "bukavideo.ini"), before);
    expect_whole_record(dir.path, 1);
}

TEST(UnlockRecord, AFailedWriteIsLoggedAndTheGameGoesOn) {
    shell_test::RoomDriver d;
    // Takes the folder away under the running game, which makes the next write fail.
    fs::remove_all(d.game.storage().folder());  // the storage folder is gone
    ads::write_unlock(d.game, 3);
    // No frame has run yet, as `frame` is 3 after the three frames below, so the line carries the
    // number of the coming frame, 1.
    EXPECT_EQ(d.count("1 storage write failed bukavideo.ini global.bukavideo3"), 1) << d.log.back();
    d.frames(3);
    EXPECT_EQ(d.game.frame(), 3);
}

TEST(UnlockRecord, AWriterKilledAtRandomMomentsLeavesAWholeRecordWithEverySlotItWrote) {
    // How long the 20 writes take when nothing cuts them: the fastest of a
    // few runs, as one run on a busy machine may be stretched many times
    // over, and kills spread over that would mostly come after the last write.
    auto span = std::chrono::microseconds::max();
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("timed run " + std::to_string(run));
        Folder dir;
        Writer w({dir.path.string()});
        ASSERT_EQ(w.line(), "ready");
        const auto start = std::chrono::steady_clock::now();
        const std::string rest = w.rest();
        const auto took = std::chrono::steady_clock::now() - start;
        span = std::min(span, std::chrono::duration_cast<std::chrono::microseconds>(took));
        ASSERT_EQ(count_of(rest, "ok "), 20) << rest;
        expect_whole_record(dir.path, 20);
    }
    // Each kill comes after a random number of confirmed writes, at a
    // random moment within about one write's time.
    std::random_device seed;
    std::mt19937 rng(seed());
    std::uniform_int_distribution<int> after(0, 19);
    std::uniform_int_distribution<long> within(0, span.count() / 20 + 1);
    int cut = 0;
    for (int trial = 0; trial < 50; ++trial) {
        Folder dir;
        const int confirmed_before = after(rng);
        const long delay = within(rng);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed " + std::to_string(delay) + " us after write " +
                     std::to_string(confirmed_before));
        Writer w({dir.path.string()});
        ASSERT_EQ(w.line(), "ready");
        for (int k = 1; k <= confirmed_before; ++k) ASSERT_EQ(w.line(), "ok " + std::to_string(k));
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        w.kill_now();
        const int confirmed = confirmed_before + count_of(w.rest(), "ok ");
        cut += confirmed < 20;
        // The write under way when the kill came may have landed or not.
        const fs::path file = dir.path / "bukavideo.ini";
        const int held = fs::exists(file) ? count_of(file_text(file), "global.bukavideo") : 0;
        EXPECT_TRUE(held == confirmed || held == confirmed + 1) << held << " held, " << confirmed << " confirmed";
        expect_whole_record(dir.path, held);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(cut, 25);  // most kills landed among the writes
}
