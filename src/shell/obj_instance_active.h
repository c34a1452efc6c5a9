#pragma once
#include "platform/game.h"

namespace lirik::shell {

// Wakes every inactive instance near the view, so rows that put
// themselves to sleep off screen are back before they scroll into sight.
class ObjInstanceActive : public Instance {
public:
    static constexpr const char* kName = "obj_instance_active";
    static constexpr double kMargin = 200;
    void on_step() override;
};

} // namespace lirik::shell
