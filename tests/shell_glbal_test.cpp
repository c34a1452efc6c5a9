/*
 * Checks what creating an ObjGlbal does to a game: the defaults it writes to the shared state, the
 * song sounds it rewinds and the random source it seeds again. The kDefaults table drives both the
 * filling with stale values and the later comparison, so a default that creation forgets to write
 * cannot pass by luck. The fixture creates the object at the end of its set-up, and its tests then
 * only read the shared state. The sound and random tests build a driver of their own, because they
 * need to act before the creation.
 */
#include "content/songs.h"
#include "shell/obj_glbal.h"
#include "shell_support.h"

using namespace lirik;
using namespace lirik::shell;
using shell_test::RoomDriver;

namespace {

// One row stands for a single name or for a numbered range with both ends included: {"v", 31, 57,
// false} covers v31 to v57, 27 values.
struct Family {
    const char* prefix;  // a single value when from is 0
    int from, to;
    // The kind of the value counts as well as its content: the text "false" and the boolean false
    // are different defaults here.
    Value value;
};

// Every family and single value with its default; texts stay texts.
const Family kDefaults[] = {
    {"bisadownload99", 0, 0, 0},
    {"bisadownload100", 0, 0, 1},
    {"tesjaringan", 0, 0, ""},
    {"mousebisa1", 0, 0, 0},
    {"v", 31, 57, false},
    {"ol", 1, 100, "false"},
    {"ol101", 0, 0, ""},
    {"ol", 102, 300, "false"},
    {"versi2", 0, 0, false},
    {"versi3", 0, 0, false},
    {"info", 0, 0, ""},
    {"track", 0, 0, 0},
    {"judul", 0, 0, ""},
    {"bisadownload", 0, 0, false},
    {"volume", 0, 0, 1},
    {"bisarecord", 0, 0, false},
    {"hapustmblrecord", 0, 0, false},
    {"restart", 0, 0, 0},
    {"posisi", 0, 0, false},
    {"dataada", 0, 0, false},
    {"kecepatanlagu", 0, 0, 0},
    {"q", 0, 0, 0},
    {"lagu", 31, 57, 0},
    {"judul", 1, 300, "Belum Di rilis"},
    {"song", 1, 300, "link"},
    {"tex", 1, 300, "link"},
    {"link", 1, 300, "link"},
    {"algoritma1", 0, 0, 5.1},
    {"algoritma", 2, 100, "500"},
    {"algo", 1, 200, ""},
    {"algo", 201, 300, "algo"},
    {"bukavideo", 1, 20, 0},
    {"berhasilvideo", 1, 20, 0},
};

class ShellGlbalDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever the values held before, a creation gives the defaults.
        SharedState& g = d.game.global();
        // Neither filler, the text "stale" nor the number 12345, occurs as a default in the table,
        // so any value still holding one was not reset.
        for (const Family& f : kDefaults) {
            if (f.from == 0) g.set(f.prefix, "stale");
            else
                for (int n = f.from; n <= f.to; ++n) g.set(f.prefix, n, 12345);
        }
        // The flags start as true because their default is false; the test of the flags would
        // prove nothing otherwise.
        for (const auto& s : content::songs()) g.set(s.flag, true);
        for (const char* f : ObjGlbal::kOlderSongFlags) g.set(f, true);
        // Values it leaves to the rooms' set-up codes.
        for (const char* name : {"scrol100", "waktu", "gerak", "jalan", "panjang", "rekam"}) g.set(name, 77);
        // The creation has to come last, since everything above is the state it must overwrite or
        // leave alone.
        d.game.create<ObjGlbal>(0, 0);
    }
    RoomDriver d;
};

TEST_F(ShellGlbalDefaults, EveryFamilyHasItsDefaultAndItsType) {
    const SharedState& g = d.game.global();
    for (const Family& f : kDefaults) {
        // A single value makes one pass with n at 0, and the name is then the bare prefix without
        // a number.
        int from = f.from == 0 ? 0 : f.from, to = f.from == 0 ? 0 : f.to;
        for (int n = from; n <= to; ++n) {
            std::string name = f.from == 0 ? f.prefix : SharedState::fam(f.prefix, n);
            const Value& v = g.get(name);
            EXPECT_EQ(v.is_text(), f.value.is_text()) << name;
            EXPECT_EQ(v, f.value) << name << " is " << v.to_string();
        }
    }
}

TEST_F(ShellGlbalDefaults, AllThirtyFiveSongFlagsAreFalse) {
    const SharedState& g = d.game.global();
    int n = 0;
    for (const auto& s : content::songs()) {
        EXPECT_EQ(g.get(s.flag), Value(false)) << s.flag;
        ++n;
    }
    for (const char* f : ObjGlbal::kOlderSongFlags) {
        EXPECT_EQ(g.get(f), Value(false)) << f;
        ++n;
    }
    // The total counts both lists together, so adding a song or an older flag to either one means
    // changing this number too.
    EXPECT_EQ(n, 35);
    EXPECT_EQ(g.get("brovat1"), Value(false));
    EXPECT_EQ(g.get("brovat5"), Value(false));
}

TEST_F(ShellGlbalDefaults, TextDefaultsNeverPassAsTrueOrAsTheCompletenessMark) {
    const SharedState& g = d.game.global();
    EXPECT_NE(g.get("algoritma100"), Value(500));  // the text "500" is not the number 500
    EXPECT_EQ(g.get("algoritma100"), Value("500"));
    EXPECT_NEAR(g.get("algoritma1").real(), 5.1, 1e-12);
    // The range takes in ol101, whose default is the empty text; that must not count as true
    // either.
    for (int n = 1; n <= 300; ++n) EXPECT_FALSE(g.get("ol", n).is_true()) << n;
    EXPECT_EQ(g.get("ol101").text(), "");
    EXPECT_EQ(g.get("ol100").text(), "false");
}

TEST_F(ShellGlbalDefaults, LeavesTheValuesTheRoomsSetUpAlone) {
    const SharedState& g = d.game.global();
    // The same names were set to 77 before the creation, so any other value means ObjGlbal wrote
    // to it.
    for (const char* name : {"scrol100", "waktu", "gerak", "jalan", "panjang", "rekam"})
        EXPECT_EQ(g.get(name), Value(77)) << name;
}

TEST(ShellGlbal, RewindsTheTwentyFiveSongSoundsToTheirStart) {
    RoomDriver d;
    Audio& audio = d.game.audio();
    ASSERT_GE(audio.asset_count(), 25) << "the song sounds come first";
    // The position is set on the sound itself, before any playback: a playback started later would
    // begin at 3.0 if creation did not rewind it.
    for (int i = 0; i < 25; ++i) audio.set_asset_position(i, 3.0);
    d.game.create<ObjGlbal>(0, 0);
    for (int i = 0; i < 25; ++i) {
        double h = audio.play(i, 0, false);
        EXPECT_NEAR(audio.position(h), 0.0, 1e-9) << i;
        audio.stop(h);
    }
}

TEST(ShellGlbal, ReseedsTheRandomSourceAtEachCreation) {
    // With a fixed seed, each creation starts the same sequence again.
    RoomDriver d;
    d.game.create<ObjGlbal>(0, 0);
    double first = d.game.random(1);
    // This extra draw moves the sequence on, so the draw after the second creation matches the
    // first one because the source was seeded again.
    d.game.random(1);
    d.game.create<ObjGlbal>(0, 0);
    EXPECT_EQ(d.game.random(1), first);
}

} // namespace
