// The generated song sounds: they decode, last until 8 s after the last
// mark, and carry one bright cue on each mark and nowhere else, so that a
// listener hears every line step where the lyric moves.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/older.h"
#include "content/songs.h"

namespace {

using lirik::content::Song;

struct Decoded {
    long rate = 0;
    int channels = 0;
    double seconds = 0;
    std::vector<float> samples;  // first channel
};

// Returns false when the file cannot be opened as Ogg Vorbis.
bool decode(const std::string& path, Decoded& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const vorbis_info* vi = ov_info(&vf, -1);
    out.rate = vi->rate;
    out.channels = vi->channels;
    out.seconds = ov_time_total(&vf, -1);
    float** pcm = nullptr;
    int section = 0;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return n == 0;
}

// Cue onsets in seconds: where the second difference (which passes the
// bright cue and all but drops the low, soft tune) first jumps over a
// threshold after a stretch of quiet longer than a cue.
std::vector<double> cue_onsets(const Decoded& d) {
    constexpr double kThreshold = 0.1;
    const long quiet = d.rate / 7;  // a cue lasts 30 ms; marks lie at least 0.23 s apart
    std::vector<double> out;
    long last_loud = -quiet - 1;
    for (long i = 2; i < static_cast<long>(d.samples.size()); ++i) {
        double h = d.samples[i] - 2.0 * d.samples[i - 1] + d.samples[i - 2];
        if (std::fabs(h) <= kThreshold) continue;
        if (i - last_loud > quiet) out.push_back(static_cast<double>(i - 2) / d.rate);
        last_loud = i;
    }
    return out;
}

class SongAudio : public ::testing::TestWithParam<int> {};

TEST_P(SongAudio, DecodesWithItsLengthAndACueOnEachMark) {
    const Song& s = lirik::content::songs().at(static_cast<size_t>(GetParam()));
    const std::string path = lirik::content::sound_file(s.sound).string();
    Decoded d;
    ASSERT_TRUE(decode(path, d)) << path;
    EXPECT_EQ(d.rate, 22050);
    EXPECT_EQ(d.channels, 1);
    EXPECT_NEAR(d.seconds, s.marks.back() + 8, 0.1);
    EXPECT_NEAR(static_cast<double>(d.samples.size()) / 22050, s.marks.back() + 8, 0.1);

    std::vector<double> onsets = cue_onsets(d);
    ASSERT_EQ(onsets.size(), s.marks.size()) << "cues found in " << s.sound;
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_NEAR(onsets[k], s.marks[k], 0.020) << s.sound << " mark " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(PlayerBuiltIn, SongAudio, ::testing::Range(0, 25), [](const ::testing::TestParamInfo<int>& info) {
    return "row" + std::to_string(info.param + 1);
});

// The older set's own stanza sounds: a cue where each stanza window
// opens, lasting until 8 s after the last window closes.
TEST(StanzaAudio, EachOwnSoundDecodesWithACueWhereEachWindowOpens) {
    int checked = 0;
    for (const lirik::content::StanzaSong& s : lirik::content::stanza_songs()) {
        const auto& own = lirik::content::older_sound_list();
        if (std::find(own.begin(), own.end(), s.sound) == own.end()) continue;
        ++checked;
        std::vector<double> opens;
        double closes = 0;
        for (const auto& st : s.stanzas)
            for (const auto& w : st.windows) {
                opens.push_back(w.low);
                closes = std::max(closes, w.high);
            }
        std::sort(opens.begin(), opens.end());
        Decoded d;
        const std::string path = lirik::content::sound_file(s.sound).string();
        ASSERT_TRUE(decode(path, d)) << path;
        EXPECT_NEAR(d.seconds, closes + 8, 0.1) << s.sound;
        std::vector<double> onsets = cue_onsets(d);
        ASSERT_EQ(onsets.size(), opens.size()) << s.sound;
        for (size_t k = 0; k < onsets.size(); ++k) EXPECT_NEAR(onsets[k], opens[k], 0.020) << s.sound << " cue " << k + 1;
    }
    EXPECT_EQ(checked, 4);
}

} // namespace
