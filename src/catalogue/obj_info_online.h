#pragma once
#include "platform/game.h"

namespace lirik::catalogue {

// Draws the catalogue's info text, white, as a block centred on the room's
// middle.
class ObjInfoOnline : public Instance {
public:
    static constexpr const char* kName = "obj_info_online";
    static constexpr int kFont = 4;
    static constexpr double kLineSeparation = 20;
    static constexpr double kWrapWidth = 845;
    void on_draw() override;
};

} // namespace lirik::catalogue
