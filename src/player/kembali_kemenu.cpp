/*
 * Goes to the menu when alarm 0 runs out, ignoring other alarms.
 */
#include "player/kembali_kemenu.h"

#include "shell/room_names.h"

namespace lirik::player {

void KembaliKemenu::on_alarm(int n) {
    if (n == 0) game().goto_room(rooms::kMenu);
}

} // namespace lirik::player
