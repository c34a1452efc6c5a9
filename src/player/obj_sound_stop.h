#pragma once
#include "platform/game.h"

namespace lirik::player {

// The song room's end watch and the pause's hand on the audio: when no
// watched sound plays any more it starts the return to the menu and goes;
// every step it pauses or resumes all audio by the pause flag.
class ObjSoundStop : public Instance {
public:
    static constexpr const char* kName = "obj_sound_stop";
    void on_step() override;
};

} // namespace lirik::player
