#include "ads/neighbours.h"

#include "online_list/obj_buat_kotak.h"
#include "online_list/obj_play_v2.h"
#include "shell/obj_scroll.h"

namespace lirik::ads {

using online_list::ObjBuatKotak;
using online_list::ObjPlayV2;

namespace {

// A kind of another subsystem, found by its name once it is registered.
void with_kind(Game& game, const char* name, const std::function<void(Instance&)>& fn) {
    if (const Kind* k = Kinds::find(name)) game.with_all(*k, fn);
}

} // namespace

void for_each_active_row(Game& game, const std::function<void(ObjPlayV2&)>& fn) { game.with_all<ObjPlayV2>(fn); }

void arm_scroller_return(Game& game, int frames) {
    game.with_all<ObjBuatKotak>([&](ObjBuatKotak& b) { b.alarm[ObjBuatKotak::kScrollerTimer] = frames; });
}

void arm_success_notice(Game& game, int frames) {
    game.with_all<ObjBuatKotak>([&](ObjBuatKotak& b) { b.alarm[ObjBuatKotak::kSuccessTimer] = frames; });
}

void arm_failure_notice(Game& game, int frames) {
    with_kind(game, "obj_buat_ini", [&](Instance& i) { i.alarm[0] = frames; });
}

void remove_scrollers(Game& game) {
    game.with_all<shell::ObjScroll>([&](shell::ObjScroll& s) { game.destroy(&s); });
}

} // namespace lirik::ads
