#pragma once
#include "platform/game.h"

namespace lirik::player {

// The period counter: x rises by 1 every 30 frames of play.
class Object93 : public Instance {
public:
    static constexpr const char* kName = "object93";
    static constexpr int kPeriod = kRoomSpeed;  // one second
    void on_create() override { alarm[0] = kPeriod; }
    void on_alarm(int n) override;
};

} // namespace lirik::player
