#include "online_list/song_files.h"

#include "catalogue/catalogue_files.h"
#include "online_list/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::online_list {

bool song_downloaded(Storage& storage, int n) {
    if (!storage.exists(audio_file(n)) || !storage.exists(table_file(n))) return false;
    // The storage's parse, kept while the file is unchanged: every row asks
    // at each menu entry, and again at its lock test.
    return shared::is_complete_mark(storage.read_ini(table_file(n))->read_real(
        catalogue::kSection, catalogue::key_of(shared::algoritma_n, shared::kTimeMarks), 0));
}

} // namespace lirik::online_list
