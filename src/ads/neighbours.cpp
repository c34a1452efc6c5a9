/*
 * Lets the ads code reach instances of other subsystems: each function goes over the instances of
 * one kind and hands them to a callback, sets one of their alarms or destroys them. The notices
 * and the scroller's return are therefore raised by their owners when the alarm runs out, not
 * here.
 */
#include "ads/neighbours.h"

#include "catalogue/obj_buat_ini.h"
#include "online_list/obj_buat_kotak.h"
#include "online_list/obj_play_v2.h"
#include "shell/obj_scroll.h"

namespace lirik::ads {

using online_list::ObjBuatKotak;
using online_list::ObjPlayV2;

void for_each_active_row(Game& game, const std::function<void(ObjPlayV2&)>& fn) { game.with_all<ObjPlayV2>(fn); }

void arm_scroller_return(Game& game, int frames) {
    // This overwrites a count already running, so arming again restarts the wait.
    game.with_all<ObjBuatKotak>([&](ObjBuatKotak& b) { b.alarm[ObjBuatKotak::kScrollerTimer] = frames; });
}

void arm_success_notice(Game& game, int frames) {
    game.with_all<ObjBuatKotak>([&](ObjBuatKotak& b) { b.alarm[ObjBuatKotak::kSuccessTimer] = frames; });
}

void arm_failure_notice(Game& game, int frames) {
    constexpr int kFailureTimer = 0;  // the placeholder writer's alarm 0
    game.with_all<catalogue::ObjBuatIni>([&](catalogue::ObjBuatIni& b) { b.alarm[kFailureTimer] = frames; });
}

void remove_scrollers(Game& game) {
    game.with_all<shell::ObjScroll>([&](shell::ObjScroll& s) { game.destroy(&s); });
}

} // namespace lirik::ads
