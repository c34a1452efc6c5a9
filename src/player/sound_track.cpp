/*
 * Sets the clock from the mover's x; 60 units times 0.0167 make 1.002.
 */
#include "player/sound_track.h"

#include "player/object46.h"
#include "player/shared_values.h"

namespace lirik::player {

void SoundTrack::on_step() {
    if (Object46* mover = game().find<Object46>()) global()[shared::waktu] = mover->x * kFactor;
}

} // namespace lirik::player
