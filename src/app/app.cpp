#include "app/app.h"

namespace lirik::app {

void add_rooms(Game& game) { (void)game; }

} // namespace lirik::app
