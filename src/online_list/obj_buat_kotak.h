#pragma once
// The online list builder: makes the 300 rows when the menu starts, and
// serves the unlock road as a fixed address for two deferred actions.
#include "platform/game.h"

namespace lirik::online_list {

class ObjBuatKotak final : public Instance {
public:
    static constexpr const char* kName = "obj_buat_kotak";
    // Armed by the unlock dialog's answer (15 frames): a new menu scroller.
    static constexpr int kScrollerTimer = 0;
    // Armed by the ads after a watched video (30 frames): the success notice.
    static constexpr int kSuccessTimer = 1;

    void on_create() override;
    void on_alarm(int n) override;
};

} // namespace lirik::online_list
