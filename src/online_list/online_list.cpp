/*
 * Places a single builder in the menu, which creates every row itself.
 */
#include "online_list/online_list.h"

#include "online_list/obj_buat_kotak.h"

namespace lirik::online_list {

std::vector<Placement> menu_placements() { return {{&kind_of<ObjBuatKotak>(), 0, 0, {}}}; }

} // namespace lirik::online_list
