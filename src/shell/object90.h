#pragma once
#include "platform/game.h"

namespace lirik::shell {

// The start object: moves on from the start-up room and keeps a phone's
// screen awake.
class Object90 : public Instance {
public:
    static constexpr const char* kName = "object90";
    void on_create() override;
};

} // namespace lirik::shell
