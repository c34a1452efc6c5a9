#pragma once
#include "platform/game.h"

namespace lirik::player {

// Watches the Back key: a release starts the fade-out, at most one.
class ObjKembali : public Instance {
public:
    static constexpr const char* kName = "obj_kembali";
    void on_key_release(Key key) override;
};

} // namespace lirik::player
