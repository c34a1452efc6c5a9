#include "online_player/obj_periksa_data.h"

#include "online_list/shared_values.h"
#include "platform/storage.h"
#include "player/shared_values.h"
#include "shell/room_names.h"
#include "shell/shared_values.h"

namespace lirik::online_player {

namespace {

enum Alarm { kCheck = 0, kMenu = 1 };

// The audio of every chosen online song; a missing file is no error.
void delete_chosen_audio(Game& game) {
    for (int n = 1; n <= shared::kOnlineSongs; ++n)
        if (game.global().get(shared::ol_n, n).is_true()) game.storage().remove(online_list::audio_file(n));
}

// Whether the chosen online song's stream started and a pause holds it:
// its position may still read 0, yet the download is good.
bool stream_held(Game& game) {
    const SharedState& g = game.global();
    if (!g.get(shared::versi3).is_true()) return false;
    const Value& handle = g.get(shared::kecepatanlagu);
    if (!handle.is_real()) return false;
    for (const Audio::VoiceInfo& v : game.audio().voices())
        if (v.handle == handle.real()) return v.paused;
    return false;
}

} // namespace

void ObjPeriksaData::on_create() { alarm[kCheck] = kCheckAt; }

void ObjPeriksaData::on_step() {
    // Only ever set: once a song has moved, later rooms cannot judge it unstarted.
    if (global().get(shared::waktu) > Value(0)) global()[shared::dataada] = true;
}

void ObjPeriksaData::on_alarm(int n) {
    if (n == kCheck) check();
    if (n == kMenu) game().goto_room(rooms::kMenu);
}

void ObjPeriksaData::check() {
    SharedState& g = global();
    // The table test leaves the audio playing; the menu's set-up stops it.
    const bool whole = shared::is_complete_mark(g.get(shared::algoritma_n, shared::kTimeMarks).real());
    if (g.get(shared::versi3).is_true() && !whole) {
        delete_chosen_audio(game());
        alarm[kMenu] = kMenuDelay;
    }
    if (g.get(shared::track) == Value(0) && !g.get(shared::dataada).is_true()) {
        // Judged before the stop, which ends the voice.
        const bool held = stream_held(game());
        game().audio().stop_all();
        if (!held) {
            for (int m = shared::kOlderListLast; m >= shared::kOlderListFirst; --m)
                if (g.get(shared::v_n, m).is_true()) game().storage().remove("lagu" + std::to_string(m) + ".ogg");
            // A second removal of a file the table test took is no error.
            delete_chosen_audio(game());
        }
        game().goto_room(rooms::kMenu);
    }
}

} // namespace lirik::online_player
