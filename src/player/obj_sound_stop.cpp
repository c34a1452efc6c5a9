/*
 * Polls the audio each step and leaves for the menu once the song is silent. The watched ids are
 * looked up once, at creation, and reused by every poll.
 */
#include "player/obj_sound_stop.h"

#include "player/kembali_kemenu.h"
#include "player/pause_flag.h"
#include "player/watched_sounds.h"
#include "shell/shared_values.h"

namespace lirik::player {

bool song_sounding(Game& game, const std::vector<int>& builtin) {
    if (any_watched_sound_playing(game, builtin)) return true;
    const SharedState& g = game.global();
    if (!g.get(shared::versi3).is_true()) return false;
    // Before playback starts there is no stream to test, so the answer is yes and the room stays
    // open.
    if (!g.get(shared::dataada).is_true()) return true;
    return voice_playing(game, g.get(shared::kecepatanlagu).real());
}

void ObjSoundStop::on_create() { builtin_ = builtin_song_sounds(game()); }

void ObjSoundStop::on_step() {
    if (!song_sounding(game(), builtin_)) {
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
