#include "player/script0.h"

namespace lirik::player {

void script0() {}

} // namespace lirik::player
