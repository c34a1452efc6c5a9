#include "player/kembali_kemenu.h"

namespace lirik::player {

void KembaliKemenu::on_alarm(int n) {
    if (n == 0) game().goto_room("room_menu");
}

} // namespace lirik::player
