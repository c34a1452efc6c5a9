#pragma once
#include "platform/game.h"

namespace lirik::ads {

// A second banner starter that no room places: it would add the banner 20
// frames after its creation, with the banner id of an `o_control`.
class AdsInterestial : public Instance {
public:
    static constexpr const char* kName = "ads_interestial";
    static constexpr int kDelay = 20;

    void on_create() override { alarm[0] = kDelay; }
    void on_alarm(int n) override;
};

} // namespace lirik::ads
