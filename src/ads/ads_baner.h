#pragma once
#include "platform/game.h"

namespace lirik::ads {

// The banner starter: adds the banner, with the controller's banner id,
// 30 frames after its creation; the controller moves it once it loads.
class AdsBaner : public Instance {
public:
    static constexpr const char* kName = "ads_baner";
    static constexpr int kDelay = 30;
    // The SDK's size code for the banner the menu shows.
    static constexpr int kSizeCode = 6;

    void on_create() override { alarm[0] = kDelay; }
    void on_alarm(int n) override;
};

} // namespace lirik::ads
