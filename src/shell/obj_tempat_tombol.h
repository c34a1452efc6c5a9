#pragma once
#include "platform/game.h"

namespace lirik::shell {

// The menu room's placeholder for a row's button: its creation code turns
// it into that row's menu song button. It has no events of its own, so
// the button's create event alone decides where the button ends up.
class ObjTempatTombol : public Instance {
public:
    static constexpr const char* kName = "obj_tempat_tombol";
};

} // namespace lirik::shell
