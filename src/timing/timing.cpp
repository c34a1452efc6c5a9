/*
 * Gives the song room one table loader, placed at 0, 0.
 */
#include "timing/timing.h"

#include "timing/obj_read2.h"

namespace lirik::timing {

std::vector<Placement> song_room_placements() { return {{&kind_of<ObjRead2>(), 0, 0, {}}}; }

} // namespace lirik::timing
