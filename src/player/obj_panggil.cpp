#include "player/obj_panggil.h"

#include "player/lyric_object.h"

namespace lirik::player {

const std::vector<std::string_view>& song_start_order() {
    static const std::vector<std::string_view> order = {
        "dadali",  "cobalahmengerti", "mainhati", "gigiya", "menutupmata", "adaband", "tevrin",
        "kumbro",  "hargai",          "katakan",  "pemilik", "pergi",      "casandra", "wunel",
        "holbet",  "jovrak",          "last",     "skorin",  "pradun",     "trobel",   "brovat1",
        "brovat2", "brovat3",         "brovat4",  "brovat5",
    };
    return order;
}

void ObjPanggil::on_create() { alarm[0] = 1; }

void ObjPanggil::on_alarm(int n) {
    if (n != 0) return;
    for (std::string_view flag : song_start_order())
        if (global().get(flag).is_true()) game().create(*lyric_kind_of_flag(flag), 0, 0);
}

} // namespace lirik::player
