#pragma once
#include "platform/game.h"

namespace lirik::shell {

// Moves up 2 units when created, as a menu song button does; nothing
// places or addresses it.
class Object29 : public Instance {
public:
    static constexpr const char* kName = "object29";
    void on_create() override { y -= 2; }
};

} // namespace lirik::shell
