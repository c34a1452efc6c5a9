#pragma once
#include "shell/waiting_screen.h"

namespace lirik::shell {

// The waiting screen on the way into a song.
class LoadAds : public WaitingScreen {
public:
    static constexpr const char* kName = "load_ads";
    static constexpr int kFrames = 300;
    void on_create() override;
    void on_draw() override;

protected:
    void leave() override;
};

} // namespace lirik::shell
