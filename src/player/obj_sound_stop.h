#pragma once
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// The song room's end watch and the pause's hand on the audio: when the
// song no longer sounds it starts the return to the menu and goes; every
// step it pauses or resumes all audio by the pause flag.
//
// The song sounds while a watched sound plays. While an online song is
// played (`versi3`) its stream, the sound the song clock follows, counts
// too; and until its playback has started (`dataada`) the room is held for
// the data check, which judges a stream that never started.
class ObjSoundStop : public Instance {
public:
    static constexpr const char* kName = "obj_sound_stop";
    void on_create() override;
    void on_step() override;

private:
    std::vector<int> builtin_;  // the built-in song sounds' ids
};

// Whether the song of the song room still sounds, by the rule above.
bool song_sounding(Game& game, const std::vector<int>& builtin);

} // namespace lirik::player
