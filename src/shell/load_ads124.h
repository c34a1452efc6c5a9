#pragma once
#include "shell/waiting_screen.h"

namespace lirik::shell {

// The waiting screen on the way back to the menu after Back.
class LoadAds124 : public WaitingScreen {
public:
    static constexpr const char* kName = "load_ads124";
    static constexpr int kFrames = 100;
    static constexpr double kDepth = -1000;
    void on_create() override;
    void on_draw() override;

protected:
    void leave() override;
};

} // namespace lirik::shell
