// The sample catalogue the build makes and scripts/serve_catalogue serves:
// what a fresh machine's online list shows.
#include <set>

#include "catalogue/obj_read.h"
#include "catalogue_support.h"
#include "online_list/rows.h"
#include "platform/audio_base.h"
#include "platform/text_layout.h"

using namespace catalogue_test;

namespace {

// Reads the built sample catalogue with the same read_pass the game uses and checks that it hangs
// together. The fixture fills a bare SharedState before each test, without a game. released() then
// picks the songs to examine, and served_name turns their links back into file names that can be
// looked up in the sample folder. From there the tests follow each song to its lyric, audio and
// timing table.
bool is_video_song(int n) { return lirik::online_list::video_slot_of(n).has_value(); }

// "http://127.0.0.1:8765/global%20judul.ini?dl=1" -> "global judul.ini"
std::string served_name(const std::string& link) {
    EXPECT_EQ(link.rfind(sample_host(), 0), 0u) << link;
    std::string rest = link.substr(sample_host().size());
    // The size is tested first, so the subtraction cannot wrap below zero, and a link with no file
    // name before "?dl=1" fails too.
    EXPECT_TRUE(rest.size() > 5 && rest.substr(rest.size() - 5) == "?dl=1") << link;
    rest.resize(rest.size() - 5);
    std::string name;
    for (size_t i = 0; i < rest.size(); ++i) {
        // Only blanks are decoded. In "global%20judul.ini" the match is at 6; i moves to 8 here
        // and the loop's own step takes it to 9, the "j".
        if (rest.compare(i, 3, "%20") == 0) {
            name += ' ';
            i += 2;
        } else {
            name += rest[i];
        }
    }
    return name;
}

class SampleCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        Storage sample(sample_dir());
        catalogue::read_pass(sample, g);
    }
    std::vector<int> released() const {
        std::vector<int> out;
        // A title missing from the file also reads as this placeholder, so it counts as not
        // released.
        for (int n = 1; n <= 300; ++n)
            if (g.get("judul", n) != Value("Belum Di rilis")) out.push_back(n);
        return out;
    }
    SharedState g;
};

TEST_F(SampleCatalogue, TheDefaultLinksNameItsFilesAndTitleOneIsTheCheckTitle) {
    const Settings s = Settings::defaults();
    for (const std::string* link : {&s.link_judul, &s.link_link, &s.link_text, &s.link_algoritma, &s.link_info})
        EXPECT_TRUE(fs::exists(sample_dir() / served_name(*link))) << *link;
    EXPECT_EQ(served_name(s.link_judul), "global judul.ini");
    EXPECT_EQ(s.check_title.size(), 27u);
    EXPECT_EQ(g.get("judul1"), Value(s.check_title));
}

TEST_F(SampleCatalogue, ADozenReleasedSongsSpreadOverTheListAndTheVideoSlots) {
    std::vector<int> r = released();
    EXPECT_GE(r.size(), 10u);
    EXPECT_LE(r.size(), 14u);
    auto in = [&](int lo, int hi) { return std::count_if(r.begin(), r.end(), [&](int n) { return n >= lo && n <= hi; }); };
    EXPECT_GE(in(1, 100), 2);
    EXPECT_GE(in(101, 200), 2);
    EXPECT_GE(in(201, 300), 2);
    EXPECT_GE(std::count_if(r.begin(), r.end(), is_video_song), 3);
    EXPECT_GE(std::count_if(r.begin(), r.end(), [](int n) { return n > 200 && !is_video_song(n); }), 1);

    std::string info = g.get("info").text();
    // "#" separates lines, so one "#" means two lines. An empty info counts as one and fails the
    // lower bound.
    long lines = std::count(info.begin(), info.end(), '#') + 1;
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 3);
}

// Each released song: links to the server's own files, a lyric whose lines
// fit the lyric layout, audio of 60 to 120 s that ends 8 s after the last
// mark, and a complete timing table with one mark per line.
TEST_F(SampleCatalogue, EachReleasedSongIsCompleteAndServed) {
    for (int n : released()) {
        SCOPED_TRACE("song " + std::to_string(n));
        const std::string audio = "song" + std::to_string(n) + ".ogg", table = "algoritma" + std::to_string(n) + ".ini";
        EXPECT_EQ(served_name(g.get("link", n).text()), audio);
        EXPECT_EQ(served_name(g.get("algo", n).text()), table);

        const std::string lyric = g.get("tex", n).text();
        const long lines = std::count(lyric.begin(), lyric.end(), '#') + 1;
        // The layout returns one entry per line after wrapping, so more entries than "#" parts
        // means that a line was broken at 845.
        EXPECT_EQ(layout_lines(0, lyric, 845).size(), static_cast<size_t>(lines)) << "a line wraps";

        std::optional<double> length = ogg_length(sample_dir() / audio);
        ASSERT_TRUE(length);
        EXPECT_GE(*length, 60);
        EXPECT_LE(*length, 120);

        Storage sample(sample_dir());
        Ini t(sample, table);
        // Starting from 0 with a default of -1, a missing mark fails just as one out of order
        // does.
        double last = 0;
        for (int k = 1; k <= lines; ++k) {
            double m = t.read_real("global", "global.algoritma" + std::to_string(k), -1);
            EXPECT_GT(m, last) << "mark " << k;
            last = m;
        }
        EXPECT_NEAR(*length, last + 8, 0.1);
        // Unused keys must be present and lie beyond the end of the audio. With 20 lines these are
        // keys 21 to 99.
        for (int k = static_cast<int>(lines) + 1; k < 100; ++k)
            EXPECT_GT(t.read_real("global", "global.algoritma" + std::to_string(k), -1), *length) << "spare key " << k;
        EXPECT_EQ(t.read_real("global", "global.algoritma100", -1), 500);
    }
}

} // namespace
