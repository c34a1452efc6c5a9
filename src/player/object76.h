#pragma once
#include <string>

#include "platform/game.h"

namespace lirik::player {

// The play-time display: "Waktu = mm:ss", counted every 30 frames of play,
// at the bottom of the view, with the first time mark and the clock above.
class Object76 : public Instance {
public:
    static constexpr const char* kName = "object76";
    static constexpr int kPeriod = kRoomSpeed;  // one second
    int seconds = 0;
    int minute = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override;
};

} // namespace lirik::player
