#pragma once
#include "platform/game.h"

namespace lirik::player {

// The on-screen pause button: a tap toggles the pause flag. It keeps under
// the pause icon, so it scrolls with the view instead of off the screen
// after the first lyric lines (a phone has no 'K' key to pause with).
class PasuYa : public Instance {
public:
    static constexpr const char* kName = "pasu_ya";
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void on_release() override;

private:
    void keep_under_icon();
};

} // namespace lirik::player
