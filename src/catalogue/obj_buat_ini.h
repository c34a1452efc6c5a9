#pragma once
#include "platform/game.h"

namespace lirik::catalogue {

// Writes a placeholder title file (every title the release marker) when
// the storage folder holds none; its alarm 0, which the video unlock arms
// when a rewarded video closes unwatched, raises the unlock-failure notice.
class ObjBuatIni : public Instance {
public:
    static constexpr const char* kName = "obj_buat_ini";
    void on_create() override;
    void on_alarm(int n) override;
};

} // namespace lirik::catalogue
