#pragma once
// Audio for the headless backend: nothing is heard; every playing voice
// that is not paused advances 1/30 s per frame and ends at its file's
// real length.
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/audio_base.h"
#include "platform/gui.h"

namespace lirik {

class SimAudio final : public AudioBase {
public:
    static constexpr int kFramesPerSecond = kRoomSpeed;

    bool opens_as_ogg(const std::filesystem::path& file) override {
        return ogg_stream_whole(file) && plays(length_of(file));
    }
    double play(int sound, double priority, bool loop) override;
    double position(double handle) const override;
    bool is_playing(int sound) const override;
    void stop(double handle) override;
    void pause_all() override;
    void resume_all() override;
    void stop_all() override;
    void set_master_volume(double v) override;
    double master_volume() const override { return volume_; }
    void end_frame() override;
    std::vector<VoiceInfo> voices() const override;

private:
    struct Voice {
        double handle;
        int sound;
        std::string name;
        double priority;
        bool loop;
        double length;
        double start;     // seconds
        long frames = 0;  // frames advanced; counted, so positions print as 2 and not 2.0000000000000027
        double pos = 0;
        bool paused = false;
    };
    void stop_sound(int id) override;
    void end_voice(size_t i);
    // Read once per file; a file replaced on disk is read again.
    std::optional<double> length_of(const std::filesystem::path& file);

    std::vector<Voice> voices_;
    double volume_ = 1;
    std::map<std::tuple<std::string, uintmax_t, int64_t>, std::optional<double>> lengths_;
};

} // namespace lirik
