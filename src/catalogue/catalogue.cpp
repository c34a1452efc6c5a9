/*
 * Supplies the catalogue's objects for the menu and the waiting screens, the reader first in the
 * menu, and forwards start-up to the downloader's swap recovery.
 */
#include "catalogue/catalogue.h"

#include "catalogue/obj_buat_ini.h"
#include "catalogue/obj_download_algo.h"
#include "catalogue/obj_info_online.h"
#include "catalogue/obj_read.h"

namespace lirik::catalogue {

std::vector<Placement> menu_placements() {
    return {place<ObjRead>(), place<ObjDownloadAlgo>(), place<ObjBuatIni>()};
}

void start_up(Game& game) { ObjDownloadAlgo::finish_cut_swap(game); }

std::vector<Placement> waiting_placements() { return {place<ObjInfoOnline>()}; }

} // namespace lirik::catalogue
