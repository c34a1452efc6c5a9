/*
 * Starts the songs of the room from their flags. Creation only sets an alarm; when it rings, the
 * flags are read in list order and a lyric object is created at (0, 0) for each true one.
 */
#include "player/obj_panggil.h"

#include "older_songs/older_lyric_object.h"
#include "player/lyric_object.h"

namespace lirik::player {

// The list is built on the first call and shared by reference afterwards.
const std::vector<std::string_view>& song_start_order() {
    // Five of them (butirandebu, separuhaku, cintadalamhati, samson,
    // seventeen) start the older lyric objects; nothing sets them true.
    static const std::vector<std::string_view> order = {
        "butirandebu", "dadali",  "separuhaku", "cobalahmengerti", "cintadalamhati", "mainhati",
        "gigiya",      "menutupmata", "adaband", "tevrin",         "kumbro",         "hargai",
        "katakan",     "pemilik", "pergi",      "casandra",        "wunel",          "holbet",
        "jovrak",      "last",    "skorin",     "pradun",          "samson",         "seventeen",
        "trobel",      "brovat1", "brovat2",    "brovat3",         "brovat4",        "brovat5",
    };
    return order;
}

void ObjPanggil::on_create() { alarm[0] = 1; }

void ObjPanggil::on_alarm(int n) {
    if (n != 0) return;
    for (std::string_view flag : song_start_order()) {
        if (!global().get(flag).is_true()) continue;
        const Kind* kind = lyric_kind_of_flag(flag);
        // The older table is asked only when the first has no kind; a flag found in neither
        // creates nothing.
        if (!kind) kind = older_songs::older_lyric_kind_of_flag(flag);
        if (kind) game().create(*kind, 0, 0);
    }
}

} // namespace lirik::player
