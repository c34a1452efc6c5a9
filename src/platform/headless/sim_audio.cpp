/*
 * Keeps a list of playing voices and moves them along by counting frames instead of decoding
 * sound. Starting a sound needs a length from its file, and end_frame then advances each voice
 * until it wraps or ends. Stops, evictions and natural ends go through end_voice, which logs the
 * stop and remembers the position, so a handle can still be asked about after its voice is gone.
 */
#include "platform/headless/sim_audio.h"

#include <algorithm>
#include <cmath>

namespace lirik {

std::optional<double> SimAudio::length_of(const std::filesystem::path& file) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    auto mtime = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    auto key = std::make_tuple(file.string(), size, static_cast<int64_t>(mtime));
    auto it = lengths_.find(key);
    // A failed length read is cached as well, so the same unchanged file isn't parsed again.
    if (it == lengths_.end()) it = lengths_.emplace(key, ogg_length(file)).first;
    return it->second;
}

double SimAudio::play(int id, double priority, bool loop) {
    double handle = new_handle();
    const Sound* s = sound(id);
    std::optional<double> length = s ? length_of(s->file) : std::nullopt;
    std::string name = s ? s->name : "#" + std::to_string(id);
    // An unknown id also lands here, so s is non-null below; the caller still gets a handle, but
    // no voice has it.
    if (!length) {
        log("sound failed", name);
        return handle;
    }
    if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
        std::vector<double> prio;
        for (const Voice& v : voices_) prio.push_back(v.priority);
        // The result indexes voices_, because prio is filled in the same order; a negative one
        // refuses the new sound.
        int out = give_way(prio, priority);
        if (out < 0) {
            log("sound failed", name);
            return handle;
        }
        end_voice(static_cast<size_t>(out));
    }
    double start = std::min(s->start, *length);
    voices_.push_back(Voice{handle, id, name, priority, loop, *length, start, 0, start});
    log("sound start", name);
    return handle;
}

double SimAudio::position(double handle) const {
    for (const Voice& v : voices_)
        if (v.handle == handle) return v.pos;
    return remembered(handle);
}

bool SimAudio::is_playing(int id) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == id; });
}

void SimAudio::end_voice(size_t i) {
    log("sound stop", voices_[i].name);
    remember(voices_[i].handle, voices_[i].pos);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
}

void SimAudio::stop(double handle) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].handle == handle) return end_voice(i);
}

void SimAudio::stop_sound(int id) {
    // Runs backwards because erasing shifts only the later voices, which were already checked.
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].sound == id) end_voice(i);
}

void SimAudio::pause_all() {
    for (Voice& v : voices_) v.paused = true;
}

void SimAudio::resume_all() {
    for (Voice& v : voices_) v.paused = false;
}

void SimAudio::stop_all() {
    while (!voices_.empty()) end_voice(0);
}

void SimAudio::set_master_volume(double v) { volume_ = std::clamp(v, 0.0, 1.0); }

void SimAudio::end_frame() {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (!v.paused) ++v.frames;
        v.pos = v.start + static_cast<double>(v.frames) / kFramesPerSecond;
        if (v.pos < v.length) {
            ++i;
        } else if (v.loop && v.length > 0) {
            // Wraps to the file's beginning, not to start: with length 2 and start 0.5, frame 60
            // gives 2.5, so 0.5.
            v.pos = std::fmod(v.pos, v.length);
            ++i;
        } else {
            v.pos = v.length;
            // The next voice slides into slot i, so i stays put.
            end_voice(i);
        }
    }
}

std::vector<Audio::VoiceInfo> SimAudio::voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_) out.push_back({v.name, v.pos, v.paused, v.handle});
    return out;
}

} // namespace lirik
