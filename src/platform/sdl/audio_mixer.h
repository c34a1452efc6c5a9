#pragma once
// Real audio: OGG files decoded with libvorbisfile on a decoder thread,
// a little ahead of the device, and mixed by our own mixer in SDL's audio
// callback. The position of a playing voice is that of the sample that will
// be heard when the frame acting on it reaches the screen (see kLead).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio_base.h"

namespace lirik {

// Frames per callback. 512 also ran ten minutes on a loaded machine without
// a late callback or an underrun (bench/soak_bench), but the only device we
// can measure sync on (SDL's disk driver, which paces 512 frames at 11 ms
// instead of 11.6) then gave lines up to 27 ms early, against 18 ms at
// 1,024 (bench/sync_bench); 1,024 stays until 512 is measured on a card.
inline constexpr int kDefaultDeviceBuffer = 1024;

struct MixerOptions {
    // false: no device is opened and the caller drives fill() (tests, benchmarks).
    bool open_device = true;
    // Monotonic seconds, for smoothing the position between callbacks; steady_clock when empty.
    std::function<double()> clock;
    // Frames asked of the device per callback; also the latency allowed for.
    int buffer_frames = kDefaultDeviceBuffer;
    // No sound is heard (SDL's dummy driver, which paces its callbacks by
    // whole milliseconds, about 0.5 % fast): the heard clock runs at kRate
    // on the monotonic clock, not at the device's pace. Set when the dummy
    // driver opens.
    bool silent_device = false;
};

class AudioMixer final : public AudioBase {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = kDefaultDeviceBuffer;
    static constexpr int kChannels = 2;
    static constexpr int kRingFrames = 16384;  // decoded ahead per voice, about 0.37 s
    // A frame samples the position at its start, and what it draws is shown
    // about a frame later while the frame after acts on it: a playing voice
    // reads this far ahead of the sample being heard, so a line step lands
    // on its cue instead of 1.5 frames behind it.
    static constexpr double kLead = 1.5 / 30.0;
    // The heard clock: the callbacks' moments pass through a second-order
    // delay-locked loop of this bandwidth, and the clock runs on between
    // its filtered moments, so late or bunched callbacks neither stall nor
    // jump it and a device whose rate drifts from our clock is followed...
    static constexpr double kClockBandwidthHz = 0.2;
    // ...until a callback comes this many periods off the loop, when it starts anew.
    // A silent device's clock starts anew in the same way once the device
    // falls this far behind it; a callback that comes a whole block or more
    // ahead of it is handed silence and counts for nothing, so that the
    // voices are used up at its rate.
    static constexpr double kResetPeriods = 4;

    explicit AudioMixer(MixerOptions options = {});
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool device_open() const { return device_ != 0; }
    bool silent_device() const { return options_.silent_device; }
    const char* driver() const { return driver_; }  // the SDL audio driver in use, or "none"

    // Mixes the next `frames` interleaved stereo frames, as the device's callback does.
    void fill(float* out, int frames);
    // Blocks until every voice's buffer is full or at its end.
    void wait_decoded();

    double play(int sound, double priority, bool loop) override;
    double position(double handle) const override;
    bool is_playing(int sound) const override;
    void stop(double handle) override;
    void pause_all() override;
    void resume_all() override;
    void stop_all() override;
    void set_master_volume(double v) override;
    double master_volume() const override;
    void end_frame() override;
    std::vector<VoiceInfo> voices() const override;
    // Times a playing voice had less decoded than the device asked for.
    long underruns() const;
    // Callbacks that came more than a buffer's time late: on a real device
    // the sound would have run dry.
    long late_callbacks() const;
    int buffer_frames() const { return options_.buffer_frames; }

private:
    struct Voice;
    using VoicePtr = std::shared_ptr<Voice>;

    void open_device();
    static void callback(void* self, uint8_t* stream, int len);
    void decoder_main();
    static bool open_voice(Voice& v);
    void service(Voice& v);  // decoder thread: decodes ahead
    bool needs_decoding(const Voice& v) const;
    bool all_decoded() const;
    double now() const;
    double heard_frame() const;  // device frame being heard now, under mu_
    double voice_seconds(const Voice& v, double heard, double lead) const;
    double reported_seconds(const Voice& v, double heard) const;  // with the lead
    void stop_sound(int id) override;
    // Removes voices for which `pred` holds, logging "sound stop".
    template <class Pred> void remove_voices(Pred pred);

    MixerOptions options_;
    uint32_t device_ = 0;
    bool sdl_audio_ = false, sdl_audio_direct_ = false;
    const char* driver_ = "none";

    mutable std::mutex mu_;
    std::condition_variable wake_;     // the decoder has work
    std::condition_variable decoded_;  // the decoder made progress
    std::vector<VoicePtr> voices_;
    double volume_ = 1, last_gain_ = 1;
    uint64_t handed_ = 0;  // device frames handed over so far
    void lock_clock(double t, double count, int frames);  // under mu_
    bool clock_locked_ = false;
    double clock_t0_ = 0, clock_t1_ = 0;  // filtered moments of this callback and the next
    double clock_period_ = 0;             // the loop's estimate of a callback period
    double clock_count_ = 0;              // device frame heard at clock_t0_
    int clock_frames_ = 0;                // frames heard from clock_t0_ to clock_t1_
    // A silent device's clock: device frame heard at the moment silent_t0_.
    double silent_t0_ = 0, silent_count0_ = 0;
    double silent_frame(double t) const { return silent_count0_ + (t - silent_t0_) * kRate; }
    mutable double last_heard_ = 0;       // never read back in time
    double last_callback_ = -1;
    long late_callbacks_ = 0;
    long underruns_ = 0;
    bool quit_ = false;
    std::thread decoder_;
};

} // namespace lirik
