#pragma once
#include "platform/game.h"

namespace lirik::shell {

// The bottom bar, held at the bottom of the view; menu items under it
// ignore releases. The ad banner lies over it.
class ObjBgBawah : public Instance {
public:
    static constexpr const char* kName = "obj_bg_bawah";
    static constexpr double kBelowViewTop = 470;
    void on_create() override;
    void on_step() override;
};

} // namespace lirik::shell
