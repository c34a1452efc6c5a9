#pragma once
#include "platform/game.h"

namespace lirik::player {

// The pause-state icon, at a fixed place in the view: frame 0 of sprite5
// while playing, frame 1 while paused.
class ObjDrawPause : public Instance {
public:
    static constexpr const char* kName = "obj_draw_pause";
    static constexpr double kViewX = 750, kViewY = 410;
    static constexpr double kDepth = -100;  // in front of the lyric
    void on_create() override { depth = kDepth; }
    void on_draw() override;
};

} // namespace lirik::player
