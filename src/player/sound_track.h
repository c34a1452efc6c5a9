#pragma once
#include "platform/game.h"

namespace lirik::player {

// The other elapsed-time writer of the song clock, with its own factor.
class SoundTrack : public Instance {
public:
    static constexpr const char* kName = "sound_track";
    static constexpr double kFactor = 0.0167;
    void on_step() override;
};

} // namespace lirik::player
