#include "online_list/obj_buat_kotak.h"

#include "online_list/shared_values.h"
#include "online_list/obj_play_v2.h"
#include "online_list/object28.h"
#include "online_list/rows.h"
#include "shell/notice.h"
#include "shell/obj_scroll.h"

namespace lirik::online_list {

void ObjBuatKotak::on_create() {
    // Button, then label, row by row: each finds its song from its place.
    for (int n = 1; n <= kSongs; ++n) {
        game().create<ObjPlayV2>(kButtonX, button_y(n));
        game().create<Object28>(kLabelX, label_y(n));
    }
}

void ObjBuatKotak::on_alarm(int n) {
    Game& g = game();
    if (n == kScrollerTimer) {
        // Not under an open dialog, and never a second scroller.
        const Kind* dialog = Kinds::find(kUnlockDialog);
        if (!g.exists<shell::ObjScroll>() && !(dialog && g.exists(*dialog))) g.create<shell::ObjScroll>(0, 0);
    } else if (n == kSuccessTimer) {
        g.create<shell::ObjBerhasilVideo>(0, 0);
    }
}

} // namespace lirik::online_list
