#pragma once
// The app's rooms, in room order, each put together in rooms.cpp from the
// placements its subsystems offer.
#include "platform/game.h"

namespace lirik::app {

void add_rooms(Game& game);

} // namespace lirik::app
