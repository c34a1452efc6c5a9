#pragma once
#include "platform/game.h"

namespace lirik::player {

// The 'K' key toggles the pause flag; alarm 0 keeps the second counter
// `gerak`, one count per 30 frames of play.
class ObjPause : public Instance {
public:
    static constexpr const char* kName = "obj_pause";
    static constexpr int kPeriod = kRoomSpeed;  // one second
    void on_create() override { alarm[0] = kPeriod; }
    void on_alarm(int n) override;
    void on_key_release(Key key) override;
};

} // namespace lirik::player
