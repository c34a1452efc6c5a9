#pragma once
// The timing-table loader.
//
// | kind        | role                                           | room  | placed |
// |-------------|------------------------------------------------|-------|--------|
// | `obj_read2` | loads the chosen online song's 100 time marks  | room3 | yes    |
#include <vector>

#include "platform/game.h"

namespace lirik::timing {

// What the loader places in the song room; it acts in its creation, so it
// stands before the objects that read the table.
std::vector<Placement> song_room_placements();

} // namespace lirik::timing
