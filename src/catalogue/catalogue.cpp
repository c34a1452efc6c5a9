#include "catalogue/catalogue.h"

#include "catalogue/obj_buat_ini.h"
#include "catalogue/obj_download_algo.h"
#include "catalogue/obj_info_online.h"
#include "catalogue/obj_read.h"
#include "catalogue/write_lagu.h"

namespace lirik::catalogue {

std::vector<Placement> menu_placements() {
    // write_lagu is registered, so scripts and tests can create it by name.
    kind_of<WriteLagu>();
    return {{&kind_of<ObjRead>(), 0, 0, {}},
            {&kind_of<ObjDownloadAlgo>(), 0, 0, {}},
            {&kind_of<ObjBuatIni>(), 0, 0, {}}};
}

std::vector<Placement> waiting_placements() { return {{&kind_of<ObjInfoOnline>(), 0, 0, {}}}; }

} // namespace lirik::catalogue
