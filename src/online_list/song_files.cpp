#include "online_list/song_files.h"

#include "catalogue/catalogue_files.h"
#include "online_list/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::online_list {

bool song_downloaded(Storage& storage, int n) {
    if (!storage.exists(audio_file(n)) || !storage.exists(table_file(n))) return false;
    const Ini table(storage, table_file(n));
    return table.read_real(catalogue::kSection, catalogue::key_of(shared::algoritma_n, shared::kTimeMarks), 0) ==
           shared::kCompleteMark;
}

} // namespace lirik::online_list
