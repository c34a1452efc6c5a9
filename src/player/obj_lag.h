#pragma once
#include "platform/game.h"

namespace lirik::player {

// An elapsed-time writer of the song clock, from the mover's x; draws the
// period counter and `panjang` for inspection.
class ObjLag : public Instance {
public:
    static constexpr const char* kName = "obj_lag";
    static constexpr double kFactor = 0.01667;
    void on_step() override;
    void on_draw() override;
};

} // namespace lirik::player
