#pragma once
#include "platform/game.h"

namespace lirik::player {

// The Back fade: 51 steps lowering the draw alpha and the master volume,
// then the waiting screen on the way back. The song itself plays on (or
// stays paused) underneath.
class ObjBackgroundKembali : public Instance {
public:
    static constexpr const char* kName = "obj_background_kembali";
    static constexpr double kStep = 0.02;
    // Drawn before everything else, so the whole room fades in the same frame.
    static constexpr double kDepth = 1e9;

    double a = 1;  // draw alpha level
    double b = 1;  // volume level

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

} // namespace lirik::player
