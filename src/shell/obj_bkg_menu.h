#pragma once
#include "platform/game.h"

namespace lirik::shell {

// The fade-in cover: opaque over the menu for 26 frames, then fading out
// over 49, gone in its 76th step.
class ObjBkgMenu : public Instance {
public:
    static constexpr const char* kName = "obj_bkg_menu";
    static constexpr double kStart = 1.5, kStep = 0.02;

    double a = kStart;  // opacity; above 1 draws opaque

    void on_create() override;
    void on_step() override;
};

} // namespace lirik::shell
