#pragma once
#include "platform/game.h"

namespace lirik::shell {

// The menu scroller: drags the view with the finger, writes the tap
// permission every frame and remembers where the user last pressed.
class ObjScroll : public Instance {
public:
    static constexpr const char* kName = "obj_scroll";
    // The creation clamp assumes this view height.
    static constexpr double kViewHeight = kGuiHeight;
    // A press is remembered this far below the view's top.
    static constexpr double kPressBelowTop = 200;

    bool scroll = false;  // a touch is being followed
    double prevy = 0;     // the followed finger's raw height last frame; 0 when none
    double a = 14;        // the raw height at the latest press; 14 keeps the permission 0 until one

    void on_create() override;
    void on_press_anywhere() override;
    // Before the other steps, so the bar and the re-activation see the view
    // this frame leaves, whichever scroller came first.
    void on_begin_step() override;
};

} // namespace lirik::shell
