#pragma once
// Rows leave the frame loop while they are away from the view; the menu's
// re-activation brings them back within 200 units of it.
#include "platform/game.h"

namespace lirik::online_list {

// Whether the instance lies wholly outside the view.
bool outside_view(const Instance& i);

} // namespace lirik::online_list
