#pragma once
// What the ads objects address of the menu's other objects: the online
// list's rows and builder, the catalogue's placeholder writer and the
// menu scroller.
#include <functional>

#include "platform/game.h"

namespace lirik::online_list {
class ObjPlayV2;
}

namespace lirik::ads {

// Every active online row button, in creation order.
void for_each_active_row(Game& game, const std::function<void(online_list::ObjPlayV2&)>& fn);

// The online-list builder's timers: the menu scroller's return, the
// unlock-success notice; the placeholder writer's: the unlock-failure notice.
void arm_scroller_return(Game& game, int frames);
void arm_success_notice(Game& game, int frames);
void arm_failure_notice(Game& game, int frames);

// Takes every menu scroller away.
void remove_scrollers(Game& game);

} // namespace lirik::ads
