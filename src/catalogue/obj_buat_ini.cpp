/*
 * Gives the title file placeholder entries when none exists, and later raises the unlock-failure
 * notice when alarm 0 runs out.
 */
#include "catalogue/obj_buat_ini.h"

#include "catalogue/catalogue_files.h"
#include "platform/storage.h"
#include "shell/notice.h"
#include "shell/shared_values.h"

namespace lirik::catalogue {

void ObjBuatIni::on_create() {
    Storage& storage = game().storage();
    // Whatever an existing title file holds, it stays.
    if (storage.exists(kTitleFile)) return;
    Ini ini(storage, kTitleFile);
    // Songs count from 1 up to and including kOnlineSongs, so the first key is global.judul1 and
    // there is no entry 0.
    for (int n = 1; n <= shared::kOnlineSongs; ++n) ini.write_string(kSection, key_of(shared::judul_n, n), shared::kNotReleased);
    ini.close();
}

void ObjBuatIni::on_alarm(int n) {
    if (n == 0) game().create<shell::ObjGagalVideo>(0, 0);
}

} // namespace lirik::catalogue
