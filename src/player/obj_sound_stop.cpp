#include "player/obj_sound_stop.h"

#include "player/kembali_kemenu.h"
#include "player/pause_flag.h"
#include "player/watched_sounds.h"

namespace lirik::player {

void ObjSoundStop::on_step() {
    if (!any_watched_sound_playing(game())) {
        game().create<KembaliKemenu>(0, 0);
        game().destroy(this);
        // The step goes on: the audio still follows the flag this once.
    }
    if (paused(global()))
        game().audio().pause_all();
    else
        game().audio().resume_all();
}

} // namespace lirik::player
