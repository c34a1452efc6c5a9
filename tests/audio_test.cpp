// Audio: what both services promise, the real mixer's heard position,
// pause, volume and resampling, and the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "ogg_writer.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/headless/sim_audio.h"
#include "recording_sink.h"

namespace fs = std::filesystem;
using namespace lirik;
using lirik::testing::RecordingSink;

namespace {

constexpr int kBlock = AudioMixer::kBufferFrames;
constexpr double kBlockSeconds = double(kBlock) / AudioMixer::kRate;

// Files every test may use, made once.
struct Files {
    fs::path dir, mono22k, stereo44k, short_tone, missing, garbage, empty, truncated;
    Files() {
        std::string tmpl = (fs::temp_directory_path() / "lirik-audio-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        mono22k = dir / "mono22k.ogg";    // 1.5 s, 441 Hz, as the built-in songs are encoded
        stereo44k = dir / "stereo.ogg";   // 2 s at the device rate
        short_tone = dir / "short.ogg";   // 0.2 s
        missing = dir / "missing.ogg";
        garbage = dir / "garbage.ogg";
        empty = dir / "empty.ogg";
        truncated = dir / "truncated.ogg";
        lirik::testing::write_tone(mono22k, 22050, 1, 1.5);
        lirik::testing::write_tone(stereo44k, 44100, 2, 2.0);
        lirik::testing::write_tone(short_tone, 44100, 1, 0.2);
        std::ofstream(garbage, std::ios::binary) << std::string(5000, '\x5a');
        std::ofstream(empty, std::ios::binary);
        std::ifstream in(stereo44k, std::ios::binary);
        std::string head(200, '\0');
        in.read(head.data(), 200);  // the first header page only
        std::ofstream(truncated, std::ios::binary) << head;
    }
    ~Files() { fs::remove_all(dir); }
};

Files& files() {
    static Files f;
    return f;
}

// Drives a mixer without a device: the test is the sound card, and the
// clock stands at the moment of each callback unless moved.
struct DrivenMixer {
    double clock = 0;
    AudioMixer mixer{MixerOptions{false, [this] { return clock; }}};
    std::vector<float> last;
    long blocks = 0;

    void block() {
        mixer.wait_decoded();
        clock = blocks * kBlockSeconds;
        last.assign(static_cast<size_t>(kBlock) * 2, 0.f);
        mixer.fill(last.data(), kBlock);
        ++blocks;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) block();
    }
    float peak() const {
        float p = 0;
        for (float s : last) p = std::max(p, std::abs(s));
        return p;
    }
};

// The frame loop's view of either service: one step forward.
template <class A>
struct Driver;

template <>
struct Driver<SimAudio> {
    SimAudio audio;
    void step() { audio.end_frame(); }
};

template <>
struct Driver<AudioMixer> {
    DrivenMixer d;
    AudioMixer& audio = d.mixer;
    void step() {
        d.block();
        audio.end_frame();
    }
};

} // namespace

// ---------------------------------------------------------------- both services

template <class A>
class AudioContract : public ::testing::Test {
protected:
    void SetUp() override { drv.audio.set_sink(&sink); }
    Driver<A> drv;
    RecordingSink sink;
    Audio& audio() { return drv.audio; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) drv.step();
    }
};

using Services = ::testing::Types<SimAudio, AudioMixer>;
TYPED_TEST_SUITE(AudioContract, Services);

TYPED_TEST(AudioContract, HandlesAreNeverZeroAndUnstartedOnesReadZero) {
    Audio& a = this->audio();
    int tone = a.add_asset("sound10", files().stereo44k);
    EXPECT_EQ(a.find_asset("sound10"), tone);
    EXPECT_EQ(a.find_asset("nothing"), -1);
    double h1 = a.play(tone, 0, false), h2 = a.play(tone, 0, false);
    EXPECT_NE(h1, 0);
    EXPECT_NE(h1, h2);
    this->steps(10);
    EXPECT_GT(a.position(h1), 0);
    EXPECT_EQ(a.position(0), 0);
    EXPECT_EQ(a.position(tone), 0);  // a sound id is no handle
    EXPECT_EQ(a.position(h2 + 1000), 0);
}

TYPED_TEST(AudioContract, APausedSoundStillCountsAsPlaying) {
    Audio& a = this->audio();
    int tone = a.add_asset("sound10", files().stereo44k);
    int other = a.add_asset("sound11", files().stereo44k);
    a.play(tone, 0, false);
    this->steps(3);
    a.pause_all();
    this->steps(10);
    EXPECT_TRUE(a.is_playing(tone));
    EXPECT_FALSE(a.is_playing(other));
    ASSERT_EQ(a.voices().size(), 1u);
    EXPECT_TRUE(a.voices()[0].paused);
    a.resume_all();
    EXPECT_FALSE(a.voices()[0].paused);
    a.stop_all();
    EXPECT_FALSE(a.is_playing(tone));
    EXPECT_TRUE(a.voices().empty());
}

TYPED_TEST(AudioContract, StopEndsOneVoiceAndSaysSo) {
    Audio& a = this->audio();
    int tone = a.add_asset("sound10", files().stereo44k);
    double h1 = a.play(tone, 0, false);
    double h2 = a.play(tone, 0, false);
    this->steps(10);
    double at = a.position(h1);
    a.stop(h1);
    EXPECT_TRUE(a.is_playing(tone));  // h2 still plays
    EXPECT_EQ(a.voices().size(), 1u);
    this->steps(5);
    EXPECT_EQ(a.position(h1), at);  // a stopped voice keeps where it was
    a.stop(h2);
    EXPECT_FALSE(a.is_playing(tone));
    EXPECT_EQ(std::count(this->sink.lines.begin(), this->sink.lines.end(), "sound stop sound10"), 2);
    EXPECT_EQ(std::count(this->sink.lines.begin(), this->sink.lines.end(), "sound start sound10"), 2);
}

TYPED_TEST(AudioContract, MissingOrBrokenFilesFailCleanly) {
    const fs::path* bad[] = {&files().missing, &files().garbage, &files().empty, &files().truncated};
    Audio& a = this->audio();
    for (const fs::path* f : bad) {
        this->sink.lines.clear();
        int s = a.create_stream(*f);
        double h = a.play(s, 1, false);
        EXPECT_NE(h, 0) << *f;
        this->steps(20);
        EXPECT_EQ(a.position(h), 0) << *f;
        EXPECT_FALSE(a.is_playing(s)) << *f;
        EXPECT_NE(std::find(this->sink.lines.begin(), this->sink.lines.end(), "sound failed " + f->filename().string()),
                  this->sink.lines.end())
            << *f;
    }
    EXPECT_NE(a.play(12345, 0, false), 0);  // an unknown sound id too
}

// Streams come from the network: formats beyond what a song needs are refused.
TYPED_TEST(AudioContract, StreamsOfAnUnplayableFormatFailAsSounds) {
    struct Case {
        const char* name;
        int channels;
        uint32_t rate;
        bool plays;
    } cases[] = {
        {"rate 7999", 2, 7999, false},
        {"rate 192001", 2, 192001, false},
        {"rate 2^31-1", 2, 2147483647u, false},
        {"rate 2^32-1", 2, 4294967295u, false},
        {"9 channels", 9, 44100, false},
        {"rate 8000", 2, 8000, true},
        {"rate 192000", 2, 192000, true},
        {"8 channels", 8, 44100, true},
        {"mono", 1, 44100, true},
    };
    Audio& a = this->audio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path base = files().dir / ("base" + std::to_string(c.channels) + ".ogg");
        fs::path file = files().dir / (std::string(c.name) + ".ogg");
        if (!fs::exists(base)) {
            ASSERT_TRUE(lirik::testing::write_tone(base, 44100, c.channels, 0.5));
        }
        ASSERT_TRUE(lirik::testing::write_with_header(base, file, c.channels, c.rate));
        this->sink.lines.clear();
        int s = a.create_stream(file);
        double h = a.play(s, 1, false);
        this->steps(3);
        EXPECT_EQ(a.is_playing(s), c.plays);
        bool failed = std::find(this->sink.lines.begin(), this->sink.lines.end(),
                                "sound failed " + file.filename().string()) != this->sink.lines.end();
        EXPECT_EQ(failed, !c.plays);
        if (!c.plays) {
            EXPECT_EQ(a.position(h), 0);
        }
        a.stop_all();
    }
}

// A download is a song only when its stream is whole: cut anywhere, it
// still opens and plays up to the cut. The noise makes a file longer than
// twice the longest page a stream can have.
TYPED_TEST(AudioContract, OnlyAWholeStreamOpensAsOgg) {
    const fs::path song = files().dir / "noise.ogg";
    unsigned seed = 3;
    ASSERT_TRUE(lirik::testing::write_ogg(song, 44100, 2, 12.0, [&](int, long) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f - 0.5f;
    }));
    std::string whole;
    {
        std::ifstream in(song, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<size_t> pages = lirik::testing::ogg_page_starts(whole);
    ASSERT_GE(pages.size(), 8u);
    ASSERT_GT(whole.size(), size_t(2 * 65307));
    std::string damaged_end = whole;
    damaged_end[damaged_end.size() - 10] ^= 0x20;
    struct Case {
        const char* name;
        std::string body;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"two streams chained", whole + whole, true},
        {"cut in its first audio page", whole.substr(0, lirik::testing::first_audio_page(whole) + 100), false},
        {"cut half way", whole.substr(0, whole.size() / 2), false},
        {"cut half way, at a page's start", whole.substr(0, pages[pages.size() / 2]), false},
        {"one page short", whole.substr(0, pages.back()), false},
        {"one byte short", whole.substr(0, whole.size() - 1), false},
        {"its last page damaged", damaged_end, false},
        {"a second stream cut", whole + whole.substr(0, whole.size() / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = files().dir / "cut.ogg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.body;
        EXPECT_EQ(this->audio().opens_as_ogg(file), c.whole);
        fs::remove(file);
    }
    for (const fs::path* f : {&files().missing, &files().garbage, &files().empty, &files().truncated})
        EXPECT_FALSE(this->audio().opens_as_ogg(*f)) << *f;
}

// Decided at the call: no frame, no decoder, goes by before the sound reads as not playing.
TYPED_TEST(AudioContract, ASoundThatCannotPlayIsNotPlayingFromThePlayCallOn) {
    const fs::path* bad[] = {&files().missing, &files().garbage, &files().empty, &files().truncated};
    Audio& a = this->audio();
    for (const fs::path* f : bad) {
        this->sink.lines.clear();
        int s = a.create_stream(*f);
        double h = a.play(s, 1, false);
        EXPECT_FALSE(a.is_playing(s)) << *f;
        EXPECT_EQ(a.position(h), 0) << *f;
        EXPECT_TRUE(a.voices().empty()) << *f;
        EXPECT_EQ(this->sink.lines, std::vector<std::string>{"sound failed " + f->filename().string()}) << *f;
    }
}

TYPED_TEST(AudioContract, StreamsAreNamedByFileAndDestroyingOneStopsIt) {
    Audio& a = this->audio();
    a.add_asset("sound0", files().stereo44k);
    int s = a.create_stream(files().stereo44k);
    EXPECT_GE(s, a.asset_count());
    a.play(s, 1, false);
    this->steps(2);
    ASSERT_EQ(a.voices().size(), 1u);
    EXPECT_EQ(a.voices()[0].name, "stereo.ogg");
    a.destroy_stream(s);
    EXPECT_TRUE(a.voices().empty());
    EXPECT_EQ(this->sink.lines.back(), "sound stop stereo.ogg");
}

TYPED_TEST(AudioContract, WhenVoicesRunOutTheLowestPriorityGivesWay) {
    Audio& a = this->audio();
    int tone = a.add_asset("tone", files().stereo44k);
    int low = a.add_asset("low", files().stereo44k);
    a.play(low, 1, false);
    for (int i = 1; i < AudioBase::kMaxVoices; ++i) a.play(tone, 5, false);
    this->steps(1);
    ASSERT_EQ(a.voices().size(), size_t(AudioBase::kMaxVoices));

    double refused = a.play(tone, 0, false);  // lower than every voice: not played
    EXPECT_EQ(a.voices().size(), size_t(AudioBase::kMaxVoices));
    EXPECT_TRUE(a.is_playing(low));
    a.play(tone, 5, false);  // the priority-1 voice gives way
    EXPECT_FALSE(a.is_playing(low));
    EXPECT_EQ(a.voices().size(), size_t(AudioBase::kMaxVoices));
    this->steps(3);
    EXPECT_EQ(a.position(refused), 0);
}

TYPED_TEST(AudioContract, MasterVolumeStaysWithinZeroAndOne) {
    Audio& a = this->audio();
    const double cases[][2] = {{0.5, 0.5}, {1.0, 1.0}, {0.0, 0.0}, {1.7, 1.0}, {-0.02, 0.0}};
    for (const auto& c : cases) {
        a.set_master_volume(c[0]);
        EXPECT_EQ(a.master_volume(), c[1]) << c[0];
    }
}

// ---------------------------------------------------------------- the real mixer

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { d.mixer.set_sink(&sink); }
    DrivenMixer d;
    RecordingSink sink;
};

TEST_F(MixerTest, PositionLeadsTheSampleBeingHeardWhilePlaying) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    double h = d.mixer.play(tone, 0, false);
    EXPECT_EQ(d.mixer.position(h), 0);  // started, nothing handed over yet
    d.run(1);
    EXPECT_EQ(d.mixer.position(h), 0);  // handed over, not heard yet: no lead
    d.run(9);
    const double last_start = 9 * kBlockSeconds;
    const double lead = AudioMixer::kLead;
    // The sample heard is one device buffer behind the block handed over
    // last and moves on with the clock; a late callback holds it only once
    // all that was handed over is heard. A playing voice reads the lead
    // ahead of it, in song time.
    struct Case {
        double after_callback;  // seconds since the last callback
        double want;
    } cases[] = {
        {0, last_start - kBlockSeconds + lead},
        {kBlockSeconds / 4, last_start - kBlockSeconds * 0.75 + lead},
        {kBlockSeconds / 2, last_start - kBlockSeconds / 2 + lead},
        {kBlockSeconds, last_start + lead},
        {kBlockSeconds * 2, last_start + kBlockSeconds + lead},
        {kBlockSeconds * 7, last_start + kBlockSeconds + lead},  // a late callback: it waits
    };
    for (const Case& c : cases) {
        d.clock = last_start + c.after_callback;
        EXPECT_NEAR(d.mixer.position(h), c.want, 1e-9) << c.after_callback;
    }
}

TEST_F(MixerTest, TheLeadStopsAtTheSoundsEndAndWhilePaused) {
    int tone = d.mixer.add_asset("short", files().short_tone);  // 0.2 s
    double h = d.mixer.play(tone, 0, false);
    d.run(3);
    double before = d.mixer.position(h);
    d.mixer.pause_all();
    EXPECT_NEAR(d.mixer.position(h), before - AudioMixer::kLead, 1e-9);  // where it is heard
    d.mixer.resume_all();
    EXPECT_NEAR(d.mixer.position(h), before, 1e-9);
    double last = 0;
    for (int i = 0; i < 40; ++i) {
        d.run(1);
        d.mixer.end_frame();
        double p = d.mixer.position(h);
        EXPECT_LE(p, 0.2 + 1e-6) << i;  // never past the sound's length
        EXPECT_GE(p, last) << i;        // nor back when its last block is handed over
        last = p;
    }
    EXPECT_FALSE(d.mixer.is_playing(tone));
    EXPECT_NEAR(d.mixer.position(h), 0.2, 1e-3);
}

TEST_F(MixerTest, TheHeardClockRidesOverBurstyCallbacks) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    double h = d.mixer.play(tone, 0, false);
    d.run(8);
    // A back-end that asks for two blocks at once every two periods: read
    // about every millisecond, the position moves on steadily, never back
    // and never much faster than time.
    std::vector<float> buf(static_cast<size_t>(kBlock) * 2);
    const int reads = 46;
    const double tick = 2 * kBlockSeconds / reads;
    double t = d.clock + kBlockSeconds;
    d.clock = t;
    double last = d.mixer.position(h);
    double worst_step = 0;
    for (int pair = 0; pair < 20; ++pair) {
        d.clock = t;
        d.mixer.wait_decoded();
        for (int k = 0; k < 2; ++k) d.mixer.fill(buf.data(), kBlock);
        for (int r = 0; r < reads; ++r) {
            t += tick;
            d.clock = t;
            double p = d.mixer.position(h);
            EXPECT_GT(p, last);  // no stall
            worst_step = std::max(worst_step, p - last);
            last = p;
        }
    }
    EXPECT_LT(worst_step, tick + 0.1 * kBlockSeconds);  // a whole block when it jumped
    // A jump far beyond the slew (the device restarted its count) is taken at once.
    for (int k = 0; k < 12; ++k) {
        d.mixer.wait_decoded();
        d.mixer.fill(buf.data(), kBlock);
    }
    double jumped = d.mixer.position(h);
    EXPECT_GT(jumped, last + 8 * kBlockSeconds);
}

TEST_F(MixerTest, TheHeardClockFollowsADeviceSlowerThanOurClock) {
    // A device whose callbacks come 2 % late, every time: after some
    // seconds the clock runs at the device's rate, not ours.
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    double h = d.mixer.play(tone, 0, true);
    std::vector<float> buf(static_cast<size_t>(kBlock) * 2);
    const double period = 1.02 * kBlockSeconds;
    int k = 0;
    for (; k < 600; ++k) {
        d.clock = k * period;
        d.mixer.wait_decoded();
        d.mixer.fill(buf.data(), kBlock);
    }
    // Block k-1 went at (k-1)·period; the device hears the one before it then.
    for (double share : {0.1, 0.5, 0.9}) {
        d.clock = (k - 1 + share) * period;
        const double heard = (k - 2 + share) * kBlockSeconds;
        const double want = std::fmod(heard + AudioMixer::kLead, 2.0);
        EXPECT_NEAR(d.mixer.position(h), want, 0.002) << share;
    }
}

TEST_F(MixerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    double h = d.mixer.play(tone, 0, false);
    d.run(10);
    EXPECT_GT(d.peak(), 0.3f);
    d.mixer.pause_all();
    d.run(3);
    EXPECT_EQ(d.peak(), 0.f);  // silent while paused
    // What was handed over before the pause is still heard; then it stands.
    const double held = 10 * kBlockSeconds;
    EXPECT_NEAR(d.mixer.position(h), held, 1e-9);
    d.run(20);
    d.clock += 1.0;
    EXPECT_NEAR(d.mixer.position(h), held, 1e-9);
    d.mixer.resume_all();
    d.run(5);
    EXPECT_GT(d.peak(), 0.3f);
    EXPECT_NEAR(d.mixer.position(h), held + 3 * kBlockSeconds + AudioMixer::kLead, 1e-9);
}

TEST_F(MixerTest, StopSilencesAtOnce) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    double h = d.mixer.play(tone, 0, false);
    d.run(5);
    d.mixer.stop(h);
    d.run(1);
    EXPECT_EQ(d.peak(), 0.f);
}

TEST_F(MixerTest, ACraftedRateNeverStarvesTheOtherVoices) {
    fs::path crafted = files().dir / "crafted.ogg";
    ASSERT_TRUE(lirik::testing::write_with_header(files().stereo44k, crafted, 2, 2147483647u));
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    d.mixer.play(tone, 0, false);
    int bad = d.mixer.create_stream(crafted);
    d.mixer.play(bad, 0, false);
    // On the wall clock, not through wait_decoded(): a decoder stuck on the
    // crafted voice would never let it return.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (d.mixer.is_playing(bad) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        d.mixer.end_frame();
    }
    ASSERT_FALSE(d.mixer.is_playing(bad));
    d.run(40);
    EXPECT_EQ(d.mixer.underruns(), 0);
    EXPECT_NEAR(d.peak(), 0.5, 0.05);
}

TEST_F(MixerTest, VoicesAtTheHighestRateLeaveRoomForTheRest) {
    // Each pass over a voice is bounded, so the others keep getting theirs.
    fs::path fast = files().dir / "fast.ogg";
    ASSERT_TRUE(lirik::testing::write_with_header(files().stereo44k, fast, 2, 192000));
    int tone = d.mixer.add_asset("tone", files().mono22k);
    int f = d.mixer.create_stream(fast);
    for (int i = 0; i < 4; ++i) d.mixer.play(f, 0, false);
    d.mixer.play(tone, 0, false);
    d.run(20);
    EXPECT_EQ(d.mixer.underruns(), 0);
    EXPECT_EQ(d.mixer.voices().size(), 5u);
}

TEST_F(MixerTest, MasterVolumeScalesWhatIsHeard) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    d.mixer.play(tone, 0, false);
    for (double v : {1.0, 0.5, 0.25, 0.0}) {
        d.mixer.set_master_volume(v);
        d.run(2);  // the first block ramps to the new volume
        EXPECT_NEAR(d.peak(), 0.5 * v, 0.05) << v;
    }
}

TEST_F(MixerTest, TwoVoicesAddUp) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    d.mixer.play(tone, 0, false);
    d.mixer.play(tone, 0, false);
    d.run(4);
    EXPECT_NEAR(d.peak(), 1.0, 0.06);  // two half-amplitude tones in phase, clipped at 1
}

TEST_F(MixerTest, MonoAssetsAt22050AreResampledAndEndOnTime) {
    int tone = d.mixer.add_asset("sound10", files().mono22k);
    double h = d.mixer.play(tone, 0, false);
    long heard = 0, crossings = 0;
    float prev = 0;
    int blocks = 0;
    while (d.mixer.is_playing(tone) && blocks < 200) {
        d.block();
        d.mixer.end_frame();
        ++blocks;
        for (int i = 0; i < kBlock; ++i) {
            float l = d.last[2 * i], r = d.last[2 * i + 1];
            EXPECT_EQ(l, r);  // mono on both sides
            if (l != 0) ++heard;
            if ((prev < 0 && l >= 0) || (prev >= 0 && l < 0)) ++crossings;
            if (l != 0) prev = l;
        }
    }
    EXPECT_FALSE(d.mixer.is_playing(tone));
    EXPECT_NEAR(double(heard), 1.5 * AudioMixer::kRate, 2.0 * kBlock);
    EXPECT_NEAR(double(crossings), 2 * 441 * 1.5, 6);  // still 441 Hz at the device rate
    EXPECT_NEAR(d.mixer.position(h), 1.5, 0.01);
    EXPECT_EQ(std::count(sink.lines.begin(), sink.lines.end(), "sound stop sound10"), 1);
}

TEST_F(MixerTest, TheEndIsReportedOnceItHasBeenHeard) {
    int tone = d.mixer.add_asset("short", files().short_tone);
    d.mixer.play(tone, 0, false);
    // The blocks that hold 0.2 s, then its last sample is heard a buffer later.
    const int holding = static_cast<int>(std::ceil(0.2 / kBlockSeconds));
    int blocks = 0;
    while (d.mixer.is_playing(tone) && blocks < 100) {
        d.block();
        d.mixer.end_frame();
        ++blocks;
    }
    EXPECT_GE(blocks, holding + 1);
    EXPECT_LE(blocks, holding + 2);
}

TEST_F(MixerTest, AnAssetPlaysNextFromThePositionSet) {
    int tone = d.mixer.add_asset("tone", files().stereo44k);
    d.mixer.set_asset_position(tone, 1.25);
    double h = d.mixer.play(tone, 0, false);
    d.run(1);
    EXPECT_NEAR(d.mixer.position(h), 1.25, 1e-3);
    d.run(4);
    EXPECT_NEAR(d.mixer.position(h), 1.25 + 3 * kBlockSeconds + AudioMixer::kLead, 1e-3);
}

TEST_F(MixerTest, LoopingVoicesWrapAround) {
    int tone = d.mixer.add_asset("short", files().short_tone);
    double h = d.mixer.play(tone, 0, true);
    d.run(30);  // about 0.7 s: more than three times round
    EXPECT_TRUE(d.mixer.is_playing(tone));
    EXPECT_GT(d.peak(), 0.3f);
    EXPECT_LT(d.mixer.position(h), 0.2 + 1e-6);
}

// SDL's dummy driver calls back every whole 23 ms for a block of 23.2 ms:
// 0.96 % fast. A sound card is followed at its own rate, but a silent
// device is no clock: the song keeps our time and ends on it.
TEST(MixerSilentDevice, KeepsOurClockThoughTheDeviceCallsBackFast) {
    const fs::path song = files().dir / "twelve.ogg";
    if (!fs::exists(song)) {
        ASSERT_TRUE(lirik::testing::write_tone(song, 8000, 1, 12.0));
    }
    struct Case {
        bool silent;
        double ahead_at_10s;  // of the song's own time, seconds
        double ends_at;       // when it stops playing, by our clock
    } cases[] = {
        {true, 0, 12 + kBlockSeconds},  // its last sample heard a buffer after it was handed over
        {false, 0.0956, (12 + kBlockSeconds) / 1.00956},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent ? "silent" : "sound card");
        double clock = 0;
        MixerOptions options{false, [&] { return clock; }};
        options.silent_device = c.silent;
        AudioMixer m(options);
        const int sound = m.add_asset("twelve", song);
        const double h = m.play(sound, 0, false);
        std::vector<float> buf(static_cast<size_t>(kBlock) * 2);
        double ended = -1;
        for (int k = 0; k < 600 && ended < 0; ++k) {
            const double t = k * 0.023;
            if (t <= 10 && t + 0.023 > 10) {
                clock = 10;
                EXPECT_NEAR(m.position(h) - AudioMixer::kLead - (10 - kBlockSeconds), c.ahead_at_10s, 0.005);
            }
            clock = t;
            m.wait_decoded();
            m.fill(buf.data(), kBlock);
            m.end_frame();
            if (!m.is_playing(sound)) ended = t;
        }
        EXPECT_GE(ended, c.ends_at - 0.001);
        EXPECT_LE(ended, c.ends_at + 0.023 + 0.001);  // the first callback after
        EXPECT_EQ(m.underruns(), 0);
    }
}

// A silent device that stops calling back for a second goes on from where
// it stopped, on our clock again, as a sound card's stall would.
TEST(MixerSilentDevice, StartsAnewAfterAStall) {
    double clock = 0;
    MixerOptions options{false, [&] { return clock; }};
    options.silent_device = true;
    AudioMixer m(options);
    const double h = m.play(m.add_asset("tone", files().stereo44k), 0, true);
    std::vector<float> buf(static_cast<size_t>(kBlock) * 2);
    auto calls = [&](double from, double to) {
        for (double t = from; t < to; t += 0.023) {
            clock = t;
            m.wait_decoded();
            m.fill(buf.data(), kBlock);
        }
    };
    calls(0, 1.2);
    clock = 1.2;
    const double before = m.position(h);  // the tone loops every 2 s
    calls(2.2, 2.5);
    clock = 2.5;
    const double after = m.position(h);
    calls(2.5, 3.5);
    clock = 3.5;
    EXPECT_NEAR(std::fmod(m.position(h) - after + 2, 2.0), 1.0, 0.001);  // our time again
    EXPECT_LT(std::fmod(after - before + 2, 2.0), 0.5);  // the stall's second is not skipped
}

TEST(MixerDevice, OpensADeviceOrFallsBackToTheDummyDriver) {
    // Without a sound card the dummy driver still pulls audio in real time,
    // so positions advance and songs end.
    const char* drivers[] = {"dummy", "no_such_driver"};
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string old = was ? was : "";
    for (const char* driver : drivers) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioMixer m;
        if (was) setenv("SDL_AUDIODRIVER", old.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        ASSERT_TRUE(m.device_open());
        EXPECT_STREQ(m.driver(), "dummy");
        EXPECT_TRUE(m.silent_device());
        double h = m.play(m.add_asset("tone", files().stereo44k), 0, false);
        // Bounded wait until the device has pulled past the first buffer.
        for (int i = 0; i < 500 && m.position(h) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(m.position(h), 0);
    }
}

// ---------------------------------------------------------------- the simulated clock

TEST(SimAudioClock, AdvancesOneThirtiethPerFrameAndEndsAtTheFilesLength) {
    SimAudio a;
    RecordingSink sink;
    a.set_sink(&sink);
    int tone = a.add_asset("sound10", files().mono22k);  // 1.5 s: 45 frames
    double h = a.play(tone, 0, false);
    EXPECT_EQ(a.position(h), 0);
    for (int f = 1; f <= 44; ++f) a.end_frame();
    EXPECT_NEAR(a.position(h), 44.0 / 30, 1e-9);
    a.pause_all();
    a.end_frame();
    EXPECT_NEAR(a.position(h), 44.0 / 30, 1e-9);
    a.resume_all();
    a.end_frame();
    a.end_frame();
    EXPECT_FALSE(a.is_playing(tone));
    EXPECT_NEAR(a.position(h), 1.5, 1e-9);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"sound start sound10", "sound stop sound10"}));
}

TEST(SimAudioClock, LoopsWrapAndAReplacedFileIsMeasuredAgain) {
    fs::path f = files().dir / "replaced.ogg";
    lirik::testing::write_tone(f, 22050, 1, 0.5);
    SimAudio a;
    int s = a.create_stream(f);
    double h = a.play(s, 1, true);
    for (int i = 0; i < 20; ++i) a.end_frame();  // 0.667 s
    EXPECT_NEAR(a.position(h), 20.0 / 30 - 0.5, 1e-9);
    a.stop_all();

    lirik::testing::write_tone(f, 22050, 1, 1.0);  // a new download of the same name
    h = a.play(s, 1, false);
    for (int i = 0; i < 25; ++i) a.end_frame();
    EXPECT_TRUE(a.is_playing(s));
}
