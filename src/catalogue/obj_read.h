#pragma once
#include "platform/game.h"

namespace lirik {
class SharedState;
class Storage;
}

namespace lirik::catalogue {

// The periodic reader: copies every key of the five catalogue files and
// the unlock record into the shared state, once at its creation and then
// every 15 frames, so a swapped-in catalogue or a new unlock shows without
// a restart.
class ObjRead : public Instance {
public:
    static constexpr const char* kName = "obj_read";
    void on_create() override;
    void on_alarm(int n) override;
};

// One read pass: all 1,221 values, each file opened once. A missing file
// or key reads its default.
void read_pass(Storage& storage, SharedState& global);

} // namespace lirik::catalogue
