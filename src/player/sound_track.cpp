#include "player/sound_track.h"

#include "player/object46.h"

namespace lirik::player {

void SoundTrack::on_step() {
    if (Object46* mover = game().find<Object46>()) global()["waktu"] = mover->x * kFactor;
}

} // namespace lirik::player
