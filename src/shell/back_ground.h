#pragma once
#include "platform/game.h"

namespace lirik::shell {

// Picks one of the two dark backdrops at random when created.
class BackGround : public Instance {
public:
    static constexpr const char* kName = "back_ground";
    void on_create() override;
};

} // namespace lirik::shell
