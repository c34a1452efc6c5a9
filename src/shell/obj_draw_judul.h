#pragma once
#include "platform/game.h"

namespace lirik::shell {

// Draws the 25 menu row labels, black, in room coordinates.
class ObjDrawJudul : public Instance {
public:
    static constexpr const char* kName = "obj_draw_judul";
    static constexpr double kLabelX = 50;
    void on_create() override;
    void on_draw() override;
};

} // namespace lirik::shell
