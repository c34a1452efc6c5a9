#include "platform/sdl/audio_mixer.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lirik {

namespace {

// The sound libraries under SDL print pages of their own when no card is
// there; while a device is being looked for, their stderr goes nowhere
// and we say what came of it in one line.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

constexpr int kChunkFrames = 1024;  // the decoder tops a buffer up once this much is free
constexpr int kDecodeFrames = 4096;  // most decoded per voice per pass, so voices take turns
// Most read from the file per voice per pass: what kDecodeFrames needs at
// the highest rate, and a bound on calls for streams of tiny packets, so
// one voice's pass never costs more than a few blocks of work.
constexpr long kMaxReadFrames = kDecodeFrames * (kMaxRate / AudioMixer::kRate + 1) + 8192;
constexpr int kMaxReads = 1024;
constexpr int kHistory = 16;         // callbacks remembered per voice, well beyond the latency
constexpr int kMaxHoles = 64;        // damaged pages skipped before a stream counts as ended

// Interleaved stereo frames; used under the mixer's lock.
class Ring {
public:
    Ring() : data_(static_cast<size_t>(AudioMixer::kRingFrames) * 2) {}
    int size() const { return size_; }
    int free() const { return AudioMixer::kRingFrames - size_; }
    void push(const float* in, int frames) {
        for (int i = 0; i < frames; ++i) {
            size_t at = static_cast<size_t>((head_ + size_ + i) % AudioMixer::kRingFrames) * 2;
            data_[at] = in[2 * i];
            data_[at + 1] = in[2 * i + 1];
        }
        size_ += frames;
    }
    // Adds up to `frames` frames into out with a gain ramp; returns how many.
    int mix_into(float* out, int frames, float g0, float g1, int total) {
        int n = std::min(frames, size_);
        for (int i = 0; i < n; ++i) {
            float g = g0 + (g1 - g0) * static_cast<float>(i) / static_cast<float>(total);
            size_t at = static_cast<size_t>((head_ + i) % AudioMixer::kRingFrames) * 2;
            out[2 * i] += data_[at] * g;
            out[2 * i + 1] += data_[at + 1] * g;
        }
        head_ = (head_ + n) % AudioMixer::kRingFrames;
        size_ -= n;
        return n;
    }

private:
    std::vector<float> data_;
    int head_ = 0, size_ = 0;
};

// Linear interpolation from the file's rate to the device's; streaming,
// so a loop or a chained stream joins without a gap.
class Resampler {
public:
    void set_rate(long rate) { step_ = static_cast<double>(rate) / AudioMixer::kRate; }
    void add(float l, float r) {
        src_.push_back(l);
        src_.push_back(r);
    }
    // At the end of the data the last frame is held once more so it is heard.
    void finish() {
        if (finished_) return;
        if (src_.size() >= 2) add(src_[src_.size() - 2], src_[src_.size() - 1]);
        finished_ = true;
    }
    bool finished() const { return finished_; }
    bool drained() const { return finished_ && frames() < 2; }
    // Appends output frames to out until it holds `want` frames or the input runs short.
    void produce(std::vector<float>& out, size_t want) {
        while (out.size() / 2 < want && pos_ + 1 < static_cast<double>(frames())) {
            size_t i = static_cast<size_t>(pos_);
            float f = static_cast<float>(pos_ - static_cast<double>(i));
            out.push_back(src_[2 * i] + (src_[2 * i + 2] - src_[2 * i]) * f);
            out.push_back(src_[2 * i + 1] + (src_[2 * i + 3] - src_[2 * i + 1]) * f);
            pos_ += step_;
        }
        size_t used = std::min(static_cast<size_t>(pos_), frames() > 0 ? frames() - 1 : 0);
        src_.erase(src_.begin(), src_.begin() + static_cast<std::ptrdiff_t>(used * 2));
        pos_ -= static_cast<double>(used);
        if (finished_ && frames() < 2) src_.clear();
    }

private:
    size_t frames() const { return src_.size() / 2; }
    std::vector<float> src_;
    double pos_ = 0, step_ = 1;
    bool finished_ = false;
};

// Vorbis channel order puts the right channel third in 3-, 5- and 6-channel files.
int right_channel(int channels) {
    if (channels < 2) return 0;
    return channels == 3 || channels >= 5 ? 2 : 1;
}

} // namespace

enum class VoiceState { Playing, Ended };

struct AudioMixer::Voice {
    struct History {
        uint64_t start = 0;  // first device frame of the block
        int frames = 0;
        uint64_t before = 0, after = 0;  // this voice's frames mixed before and after the block
    };

    double handle = 0;
    int sound = 0;
    std::string name;
    std::filesystem::path file;
    double priority = 0;
    bool loop = false;
    double start = 0;

    // Opened by play(), then the decoder thread's only.
    OggVorbis_File vf{};
    bool vf_open = false;
    int bitstream = -1;
    Resampler rs;
    std::vector<float> scratch;

    // Under the mixer's lock.
    VoiceState state = VoiceState::Playing;
    bool paused = false;
    bool removed = false;
    bool decoded_end = false;
    double length = 0;  // seconds; known once opened
    Ring ring;
    uint64_t mixed = 0;       // frames of this voice handed to the device
    uint64_t end_frame = 0;   // device frame just after its last sample
    std::array<History, kHistory> history{};
    int history_size = 0, history_next = 0;

    ~Voice() {
        if (vf_open) ov_clear(&vf);
    }
    void record(const History& h) {
        history[history_next] = h;
        history_next = (history_next + 1) % kHistory;
        history_size = std::min(history_size + 1, kHistory);
    }
    // Frames of this voice heard by device frame d.
    double mixed_at(double d) const {
        double oldest = 0;
        for (int k = 0; k < history_size; ++k) {
            const History& h = history[(history_next - 1 - k + kHistory) % kHistory];
            if (d >= static_cast<double>(h.start)) {
                double f = std::clamp((d - static_cast<double>(h.start)) / h.frames, 0.0, 1.0);
                return static_cast<double>(h.before) + static_cast<double>(h.after - h.before) * f;
            }
            oldest = static_cast<double>(h.before);
        }
        return oldest;
    }
};

AudioMixer::AudioMixer(MixerOptions options) : options_(std::move(options)) {
    if (options_.open_device) open_device();
    decoder_ = std::thread([this] { decoder_main(); });
}

AudioMixer::~AudioMixer() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    {
        std::lock_guard lk(mu_);
        quit_ = true;
    }
    wake_.notify_all();
    decoder_.join();
    voices_.clear();
    if (sdl_audio_direct_) SDL_AudioQuit();
    else if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::open_device() {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<uint16_t>(options_.buffer_frames);
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    // SDL converts to whatever the hardware wants, so we always mix at kRate.
    std::string why;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            sdl_audio_ = true;
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (!device_) why = SDL_GetError();
    }
    if (!device_) {
        std::fprintf(stderr, "lirik: no sound device (%s); playing silently\n", why.empty() ? "none found" : why.c_str());
        // No sound card: the dummy driver still runs the callback in real
        // time, so positions advance and songs end as they should.
        if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_audio_ = false;
        if (SDL_AudioInit("dummy") == 0) {
            sdl_audio_direct_ = true;
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (device_) {
        const char* d = SDL_GetCurrentAudioDriver();
        driver_ = d ? d : "none";
        if (std::strcmp(driver_, "dummy") == 0) options_.silent_device = true;
        SDL_PauseAudioDevice(device_, 0);
    }
}

void AudioMixer::callback(void* self, uint8_t* stream, int len) {
    static_cast<AudioMixer*>(self)->fill(reinterpret_cast<float*>(stream),
                                         len / static_cast<int>(sizeof(float) * kChannels));
}

double AudioMixer::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AudioMixer::fill(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * kChannels * static_cast<size_t>(frames));
    if (frames <= 0) return;
    double t = now();
    {
        std::lock_guard lk(mu_);
        // The device hears the block a buffer before the one it now takes.
        const double count = static_cast<double>(handed_) - options_.buffer_frames;
        if (options_.silent_device && clock_locked_ && count - silent_frame(t) >= frames) {
            last_callback_ = t;
            return;  // a silent device ahead of our clock: it gets silence, the voices wait
        }
        float g0 = static_cast<float>(last_gain_), g1 = static_cast<float>(volume_);
        for (const VoicePtr& vp : voices_) {
            Voice& v = *vp;
            Voice::History h{handed_, frames, v.mixed, v.mixed};
            if (v.state == VoiceState::Playing && !v.paused) {
                int n = v.ring.mix_into(out, frames, g0, g1, frames);
                v.mixed += static_cast<uint64_t>(n);
                // A voice the decoder has not reached yet is starting, not running short.
                if (n < frames && !v.decoded_end && v.mixed > 0) ++underruns_;
                if (n < frames && v.decoded_end && v.ring.size() == 0) {
                    v.state = VoiceState::Ended;
                    v.end_frame = handed_ + static_cast<uint64_t>(n);
                }
            }
            h.after = v.mixed;
            v.record(h);
        }
        last_gain_ = volume_;
        // A callback a whole buffer later than its period: what was queued ran out.
        if (last_callback_ >= 0 && t - last_callback_ > 2.0 * frames / kRate) ++late_callbacks_;
        last_callback_ = t;
        lock_clock(t, count, frames);
        handed_ += static_cast<uint64_t>(frames);
    }
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    wake_.notify_one();
}

void AudioMixer::lock_clock(double t, double count, int frames) {
    if (options_.silent_device) {
        if (!clock_locked_ || silent_frame(t) - count > kResetPeriods * frames) {
            clock_locked_ = true;
            silent_t0_ = t;
            silent_count0_ = count;
        }
        return;
    }
    const double nominal = static_cast<double>(frames) / kRate;
    if (clock_locked_ && std::fabs(t - clock_t1_) <= kResetPeriods * nominal) {
        const double omega = 2 * M_PI * kClockBandwidthHz * nominal;
        const double e = t - clock_t1_;
        clock_t0_ = clock_t1_;
        clock_t1_ += std::sqrt(2.0) * omega * e + clock_period_;
        clock_period_ += omega * omega * e;
    } else {
        clock_locked_ = true;
        clock_t0_ = t;
        clock_period_ = nominal;
        clock_t1_ = t + nominal;
    }
    clock_count_ = count;
    clock_frames_ = frames;
}

// Between callbacks the clock runs on (a silent device's on our clock
// alone). A voice's position cannot pass what was handed over; the clock
// itself may run a buffer beyond it, so a back-end that asks for two blocks
// at a time is followed without a stall.
double AudioMixer::heard_frame() const {
    if (handed_ == 0) return -options_.buffer_frames;
    double f;
    if (options_.silent_device) {
        f = silent_frame(now());
    } else {
        const double span = std::max(clock_t1_ - clock_t0_, 1e-6);
        f = clock_count_ + (now() - clock_t0_) / span * clock_frames_;
    }
    f = std::min(f, static_cast<double>(handed_) + options_.buffer_frames);
    last_heard_ = std::max(last_heard_, f);
    return last_heard_;
}

double AudioMixer::voice_seconds(const Voice& v, double heard, double lead) const {
    double s = v.start + v.mixed_at(heard) / kRate + lead;
    if (v.loop && v.length > 0) return std::fmod(s, v.length);
    return std::min(s, v.length);
}

double AudioMixer::reported_seconds(const Voice& v, double heard) const {
    // Not yet heard, or paused: where it is heard.
    const bool leads = !v.paused && v.mixed_at(heard) > 0;
    return voice_seconds(v, heard, leads ? kLead : 0);
}

// ---------------------------------------------------------------- decoder

bool AudioMixer::needs_decoding(const Voice& v) const {
    if (v.removed) return false;
    return v.state == VoiceState::Playing && !v.decoded_end && v.ring.free() >= kChunkFrames;
}

bool AudioMixer::all_decoded() const {
    return std::none_of(voices_.begin(), voices_.end(), [&](const VoicePtr& v) { return needs_decoding(*v); });
}

void AudioMixer::decoder_main() {
    std::vector<VoicePtr> work;
    std::unique_lock lk(mu_);
    while (!quit_) {
        work.clear();
        for (const VoicePtr& v : voices_)
            if (needs_decoding(*v)) work.push_back(v);
        if (work.empty()) {
            decoded_.notify_all();
            wake_.wait_for(lk, std::chrono::milliseconds(20));
            continue;
        }
        lk.unlock();
        for (const VoicePtr& v : work) service(*v);
        work.clear();  // the last reference to a stopped voice may go here, off the lock
        lk.lock();
        decoded_.notify_all();
    }
}

// A voice not yet shared with the decoder: opens its file and seeks to
// its start. False when the file is missing or no OGG we can play.
bool AudioMixer::open_voice(Voice& v) {
    if (ov_fopen(v.file.c_str(), &v.vf) != 0) return false;
    v.vf_open = true;
    const std::optional<double> playable = playable_length(v.vf);
    if (!playable) return false;
    const double length = *playable;
    v.rs.set_rate(ov_info(&v.vf, -1)->rate);
    v.length = length;
    if (v.start > 0) {
        v.start = std::min(v.start, length);
        if (ov_time_seek(&v.vf, v.start) != 0) v.start = 0;
    }
    return true;
}

void AudioMixer::service(Voice& v) {
    std::unique_lock lk(mu_);
    if (v.decoded_end || v.removed) return;
    size_t want = static_cast<size_t>(std::min(v.ring.free(), kDecodeFrames));
    lk.unlock();

    v.scratch.clear();
    int holes = 0, reads = 0;
    long read = 0;
    bool finished = false;
    while (v.scratch.size() / 2 < want && !finished && read < kMaxReadFrames && reads < kMaxReads) {
        v.rs.produce(v.scratch, want);
        if (v.scratch.size() / 2 >= want || v.rs.drained() || v.rs.finished()) break;
        float** pcm = nullptr;
        int bs = 0;
        long n = ov_read_float(&v.vf, &pcm, kChunkFrames, &bs);
        ++reads;
        if (n == OV_HOLE && ++holes < kMaxHoles) continue;
        if (n == 0 && v.loop && v.length > 0 && ov_pcm_seek(&v.vf, 0) == 0) continue;
        if (n <= 0) {
            v.rs.finish();
            v.rs.produce(v.scratch, want);
            finished = v.rs.drained();
            continue;
        }
        read += n;
        vorbis_info* info = ov_info(&v.vf, bs);
        if (bs != v.bitstream && info) {
            // A chained stream may change its format: the same bounds hold,
            // and the song ends where they fail.
            if (!playable_format(info->channels, info->rate)) {
                v.rs.finish();
                v.rs.produce(v.scratch, want);
                finished = true;
                continue;
            }
            v.bitstream = bs;
            v.rs.set_rate(info->rate);
        }
        int ch = info ? info->channels : 1;
        int r = right_channel(ch);
        for (long i = 0; i < n; ++i) v.rs.add(pcm[0][i], pcm[r][i]);
    }

    lk.lock();
    if (v.removed) return;
    int frames = static_cast<int>(std::min(v.scratch.size() / 2, static_cast<size_t>(v.ring.free())));
    v.ring.push(v.scratch.data(), frames);
    if (v.rs.drained()) v.decoded_end = true;
}

void AudioMixer::wait_decoded() {
    std::unique_lock lk(mu_);
    wake_.notify_one();
    decoded_.wait(lk, [&] { return all_decoded(); });
}

// ---------------------------------------------------------------- frame loop side

double AudioMixer::play(int id, double priority, bool loop) {
    double handle = new_handle();
    const Sound* s = sound(id);
    if (!s) {
        log("sound failed", "#" + std::to_string(id));
        return handle;
    }
    auto v = std::make_shared<Voice>();
    v->handle = handle;
    v->sound = id;
    v->name = s->name;
    v->file = s->file;
    v->priority = priority;
    v->loop = loop;
    v->start = s->start;
    // Opened here rather than on the decoder thread, so that a sound that
    // cannot play is not playing from this call on.
    if (!open_voice(*v)) {
        log("sound failed", s->name);
        return handle;
    }
    bool room = true;
    {
        std::lock_guard lk(mu_);
        if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
            std::vector<double> prio;
            for (const VoicePtr& x : voices_) prio.push_back(x->priority);
            int out = give_way(prio, priority);
            room = out >= 0;
            if (room) voices_[static_cast<size_t>(out)]->removed = true;
        }
        if (room) voices_.push_back(v);
    }
    if (!room) {
        log("sound failed", s->name);
        return handle;
    }
    remove_voices([](const Voice& x) { return x.removed; });
    wake_.notify_one();
    log("sound start", s->name);
    return handle;
}

template <class Pred>
void AudioMixer::remove_voices(Pred pred) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<VoicePtr> gone;  // released after the lock
    {
        std::lock_guard lk(mu_);
        double heard = heard_frame();
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = **it;
            if (!pred(v)) {
                ++it;
                continue;
            }
            v.removed = true;
            remember(v.handle, reported_seconds(v, heard));  // keeps reading what it read
            lines.emplace_back("sound stop", v.name);
            gone.push_back(*it);
            it = voices_.erase(it);
        }
    }
    for (const auto& [what, name] : lines) log(what, name);
}

double AudioMixer::position(double handle) const {
    std::lock_guard lk(mu_);
    for (const VoicePtr& v : voices_)
        if (v->handle == handle) return reported_seconds(*v, heard_frame());
    return remembered(handle);
}

bool AudioMixer::is_playing(int id) const {
    std::lock_guard lk(mu_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const VoicePtr& v) { return v->sound == id; });
}

void AudioMixer::stop(double handle) {
    remove_voices([&](const Voice& v) { return v.handle == handle; });
}

void AudioMixer::stop_sound(int id) {
    remove_voices([&](const Voice& v) { return v.sound == id; });
}

void AudioMixer::stop_all() {
    remove_voices([](const Voice&) { return true; });
}

void AudioMixer::pause_all() {
    std::lock_guard lk(mu_);
    for (const VoicePtr& v : voices_) v->paused = true;
}

void AudioMixer::resume_all() {
    std::lock_guard lk(mu_);
    for (const VoicePtr& v : voices_) v->paused = false;
}

void AudioMixer::set_master_volume(double v) {
    std::lock_guard lk(mu_);
    volume_ = std::clamp(v, 0.0, 1.0);
}

double AudioMixer::master_volume() const {
    std::lock_guard lk(mu_);
    return volume_;
}

void AudioMixer::end_frame() {
    // A voice has ended once its last sample has been heard, not when it was mixed.
    remove_voices([this](const Voice& v) {
        return v.state == VoiceState::Ended && heard_frame() >= static_cast<double>(v.end_frame);
    });
}

std::vector<Audio::VoiceInfo> AudioMixer::voices() const {
    std::lock_guard lk(mu_);
    std::vector<VoiceInfo> out;
    double heard = heard_frame();
    for (const VoicePtr& v : voices_) out.push_back({v->name, reported_seconds(*v, heard), v->paused, v->handle});
    return out;
}

long AudioMixer::late_callbacks() const {
    std::lock_guard lk(mu_);
    return late_callbacks_;
}

long AudioMixer::underruns() const {
    std::lock_guard lk(mu_);
    return underruns_;
}

} // namespace lirik
