#pragma once
#include "platform/game.h"

namespace lirik::player {

// The song clock: `track` is the followed sound's position, read once per
// frame in the step; `waktu` takes it in the end step, so every step
// reader of a frame compares one and the same (one frame old) value.
class Musik1 : public Instance {
public:
    static constexpr const char* kName = "musik_1";
    void on_step() override;
    void on_end_step() override;
};

} // namespace lirik::player
