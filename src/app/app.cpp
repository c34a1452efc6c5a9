/*
 * Hands the registration of the rooms on to the shell.
 */
#include "app/app.h"

#include "shell/shell.h"

namespace lirik::app {

void add_rooms(Game& game) { shell::add_rooms(game); }

} // namespace lirik::app
