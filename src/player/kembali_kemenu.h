#pragma once
#include "platform/game.h"

namespace lirik::player {

// The return timer of a song's natural end: the menu, 10 frames later,
// with no waiting screen and no ad.
class KembaliKemenu : public Instance {
public:
    static constexpr const char* kName = "kembali_kemenu";
    static constexpr int kDelay = 10;
    void on_create() override { alarm[0] = kDelay; }
    void on_alarm(int n) override;
};

} // namespace lirik::player
