// The timing-table loader: which chosen song's table remains, and what a
// missing or partial file leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/storage.h"
#include "shell/shared_values.h"
#include "shell_support.h"
#include "timing/obj_read2.h"

namespace timing_test {
namespace {

using namespace lirik;

// A room holding only the loader, entered again by `again()`.
struct LoaderRoom : shell_test::RoomDriver {
    // The room is 850 by 500 and has no objects placed in it, so the loader runs just when a test
    // calls load().
    LoaderRoom() : RoomDriver(850, 500, {}) {}
    SharedState& g() { return game.global(); }
    // Stores a real true. Texts such as "false" do not mark a song as chosen.
    void choose(int n) { g().set(shared::ol_n(n), true); }
    // Song n's table: mark k is n + k / 1000, and the completeness mark.
    void write_table(int n, int keys = 100) {
        // The stream closes when the function returns, so load() sees the complete file.
        std::ofstream out(game.storage().path_of("algoritma" + std::to_string(n) + ".ini"));
        out << "[global]\n";
        // Mark 40 of song 12 is 12.04, and mark 100 is the completeness mark 500. The largest
        // values, such as 300.001, need six digits, which is just what a stream prints by default.
        for (int k = 1; k <= keys; ++k)
            out << "global.algoritma" << k << "=\"" << (k == 100 ? 500 : n + k / 1000.0) << "\"\n";
    }
    void load() { timing::load_timing_table(game); }
    double mark(int k) { return g().get(shared::algoritma_n(k)).real(); }
    // The song whose table the timing table holds.
    int holds() { return static_cast<int>(mark(1)); }
};

// The order is 300 down to 201, then 1 up to 100, then 200 down to 101. The ends of the three runs
// are checked by position, and the set shows that no number occurs twice.
TEST(TimingLoadOrder, RunsThreeHundredDownToOneHundredAndOne) {
    const auto& o = timing::load_order();
    EXPECT_EQ(o[0], 300);
    EXPECT_EQ(o[99], 201);
    EXPECT_EQ(o[100], 1);
    EXPECT_EQ(o[199], 100);
    EXPECT_EQ(o[200], 200);
    EXPECT_EQ(o[299], 101);
    EXPECT_EQ(std::set<int>(o.begin(), o.end()).size(), 300u);
}

struct PrecedenceCase {
    std::vector<int> chosen;
    int remains;
};

class TimingPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

// Each chosen song overwrites the table of the one before it, so the last in load order remains.
// For {50, 250}, song 250 is at position 50 and song 50 at position 149, so 50 stays, although it
// has the lower number.
TEST_P(TimingPrecedence, TheLastChosenSongInLoadOrderKeepsTheTable) {
    LoaderRoom d;
    for (int n : GetParam().chosen) {
        d.write_table(n);
        d.choose(n);
    }
    d.load();
    EXPECT_EQ(d.holds(), GetParam().remains);
    // The first and the second-last mark coming from the same song show that the table was
    // replaced throughout.
    EXPECT_DOUBLE_EQ(d.mark(99), GetParam().remains + 0.099);
    EXPECT_EQ(d.mark(100), 500);
}

INSTANTIATE_TEST_SUITE_P(Timing, TimingPrecedence,
                         ::testing::Values(PrecedenceCase{{7}, 7}, PrecedenceCase{{50, 250}, 50},
                                           PrecedenceCase{{50, 150}, 150}, PrecedenceCase{{150, 160}, 150},
                                           PrecedenceCase{{20, 80}, 80}, PrecedenceCase{{210, 290}, 210},
                                           PrecedenceCase{{300, 1, 101}, 101}));

TEST(TimingLoader, WithNoChosenSongOpensNothingAndKeepsTheTable) {
    LoaderRoom d;
    d.g().set(shared::algoritma_n(1), 5.1);
    // A text that looks like a number must stay a text; the comparison below would fail if it had
    // been turned into the real 500.
    d.g().set(shared::algoritma_n(2), "500");
    // The defaults of the chosen-song flags are texts, and they do not count.
    d.g().set(shared::ol_n(3), "false");
    d.g().set(shared::ol_n(101), "");
    // Song 3 has a full table on disk, so counting its "false" flag as chosen would overwrite the
    // two marks set above.
    d.write_table(3);
    d.load();
    EXPECT_EQ(d.g().get(shared::algoritma_n(1)), Value(5.1));
    EXPECT_EQ(d.g().get(shared::algoritma_n(2)), Value("500"));
    EXPECT_FALSE(std::filesystem::exists(d.game.storage().path_of("algoritma101.ini")));
}

TEST(TimingLoader, AMissingFileGivesAHundredZeros) {
    LoaderRoom d;
    // The song is chosen but no table is written for it, which must leave zeros and not an error.
    d.choose(12);
    d.load();
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(d.g().get(shared::algoritma_n(k)), Value(0)) << k;
}

TEST(TimingLoader, APartialFileGivesZerosForTheRest) {
    LoaderRoom d;
    // Marks 41 to 100 are absent from the file, the completeness mark among them, and each must
    // read as 0.
    d.write_table(12, 40);
    d.choose(12);
    d.load();
    EXPECT_DOUBLE_EQ(d.mark(40), 12.04);
    for (int k = 41; k <= 100; ++k) EXPECT_EQ(d.g().get(shared::algoritma_n(k)), Value(0)) << k;
}

TEST(TimingLoader, ReadsOnlyItsOwnKeysAndStoresValuesAsTheyStand) {
    LoaderRoom d;
    // Decoys surround the real keys: indexes 0 and 101 lie outside 1 to 100, one key lacks its
    // prefix, and one stands in another section. The 500 at index 3 does not end the reading, as
    // index 4 must still arrive.
    std::ofstream(d.game.storage().path_of("algoritma9.ini")) << "[global]\n"
                                                                 "global.algoritma0=\"7\"\n"
                                                                 "global.algoritma101=\"7\"\n"
                                                                 "algoritma2=\"7\"\n"
                                                                 "global.algoritma1=\"30\"\n"
                                                                 "global.algoritma3=\"500\"\n"
                                                                 "global.algoritma4=\"2.5\"\n"
                                                                 "[other]\n"
                                                                 "global.algoritma5=\"7\"\n";
    d.choose(9);
    d.load();
    EXPECT_EQ(d.mark(1), 30);
    EXPECT_EQ(d.mark(2), 0);
    EXPECT_EQ(d.mark(3), 500);
    EXPECT_EQ(d.mark(4), 2.5);
    EXPECT_EQ(d.mark(5), 0);
    EXPECT_FALSE(d.g().has(shared::algoritma_n(0)));
    EXPECT_FALSE(d.g().has(shared::algoritma_n(101)));
}

TEST(TimingLoader, EachStartOfTheRoomReadsTheFileAnew) {
    // Here the loader runs through its object, placed in the room, and not by a direct call.
    std::vector<Placement> p{{&kind_of<timing::ObjRead2>(), 0, 0, {}}};
    shell_test::RoomDriver d(850, 500, p);
    d.game.global().set(shared::ol_n(30), true);
    // Opening the stream truncates the file, so a second call replaces the table. 1.25 and 2.5 are
    // exact in binary, which allows plain equality below.
    auto write = [&](double first) {
        std::ofstream(d.game.storage().path_of("algoritma30.ini"))
            << "[global]\nglobal.algoritma1=\"" << first << "\"\nglobal.algoritma100=\"500\"\n";
    };
    write(1.25);
    d.game.goto_room("test_room");
    d.frames(1);
    EXPECT_EQ(d.game.global().get(shared::algoritma_n(1)).real(), 1.25);
    write(2.5);
    // Entering the same room again must create the object anew and read the changed file; values
    // kept from the first visit would still give 1.25.
    d.game.goto_room("test_room");
    d.frames(1);
    EXPECT_EQ(d.game.global().get(shared::algoritma_n(1)).real(), 2.5);
}

} // namespace
} // namespace timing_test
