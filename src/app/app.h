#pragma once
// The app: its rooms, in room order, and the services it runs on.
#include "platform/game.h"

namespace lirik::app {

void add_rooms(Game& game);

} // namespace lirik::app
