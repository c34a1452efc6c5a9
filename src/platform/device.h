#pragma once
// The device as the headless backend shows it: a fixed display, never
// paused by the system, a nominal frame time.
#include "platform/services.h"

namespace lirik {

class HeadlessDevice final : public Device {
public:
    static constexpr int kWidth = 850, kHeight = 500;
    static constexpr double kFrameUs = 33333;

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
