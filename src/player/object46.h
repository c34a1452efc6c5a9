#pragma once
#include "platform/game.h"

namespace lirik::player {

// The frame-time mover: its x grows by twice the room speed per real
// second, whatever the frame rate, by setting its speed from the last
// frame's duration.
class Object46 : public Instance {
public:
    static constexpr const char* kName = "object46";
    void on_create() override;
    void on_step() override;

private:
    double speed_now();
};

} // namespace lirik::player
