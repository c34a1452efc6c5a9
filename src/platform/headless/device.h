#pragma once
// The device as the headless backend shows it: a fixed display, never
// paused by the system, a nominal frame time.
#include "platform/gui.h"
#include "platform/services.h"

namespace lirik {

class HeadlessDevice final : public Device {
public:
    static constexpr int kWidth = static_cast<int>(kGuiWidth), kHeight = static_cast<int>(kGuiHeight);
    // One frame at the room speed, in whole microseconds.
    static constexpr double kFrameUs = 1000000 / kRoomSpeed;

    int display_width() const override { return kWidth; }
    int display_height() const override { return kHeight; }
    std::string os_type() const override { return "linux"; }
    bool app_paused() const override { return false; }
    double last_frame_us() const override { return last_frame_us_; }
    void keep_screen_awake(bool on) override { awake_ = on; }

    void set_last_frame_us(double us) { last_frame_us_ = us; }
    bool screen_awake() const { return awake_; }

private:
    double last_frame_us_ = kFrameUs;
    bool awake_ = false;
};

} // namespace lirik
