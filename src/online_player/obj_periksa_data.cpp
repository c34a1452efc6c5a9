#include "online_player/obj_periksa_data.h"

#include "online_player/online_song_order.h"
#include "platform/storage.h"

namespace lirik::online_player {

namespace {

enum Alarm { kCheck = 0, kMenu = 1 };

// The audio of every chosen online song; a missing file is no error.
void delete_chosen_audio(Game& game) {
    for (int n = 1; n <= kOnlineSongs; ++n)
        if (game.global().get("ol", n).is_true()) game.storage().remove("song" + std::to_string(n) + ".ogg");
}

} // namespace

void ObjPeriksaData::on_create() { alarm[kCheck] = kCheckAt; }

void ObjPeriksaData::on_step() {
    // Only ever set: once a song has moved, later rooms cannot judge it unstarted.
    if (global().get("waktu") > Value(0)) global()["dataada"] = true;
}

void ObjPeriksaData::on_alarm(int n) {
    if (n == kCheck) check();
    if (n == kMenu) game().goto_room("room_menu");
}

void ObjPeriksaData::check() {
    SharedState& g = global();
    // The table test leaves the audio playing; the menu's set-up stops it.
    if (g.get("versi3").is_true() && g.get("algoritma100") != Value(kCompleteMark)) {
        delete_chosen_audio(game());
        alarm[kMenu] = kMenuDelay;
    }
    if (g.get("track") == Value(0) && !g.get("dataada").is_true()) {
        game().audio().stop_all();
        for (int m = 57; m >= 31; --m)
            if (g.get("v", m).is_true()) game().storage().remove("lagu" + std::to_string(m) + ".ogg");
        // A second removal of a file the table test took is no error.
        delete_chosen_audio(game());
        game().goto_room("room_menu");
    }
}

} // namespace lirik::online_player
