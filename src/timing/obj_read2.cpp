/*
 * Builds the read order once, then goes through it on loading; each set flag's file writes every
 * mark over those of the file before. With songs 5 and 150 both set, 150 is read later and its
 * marks stay.
 */
#include "timing/obj_read2.h"

#include "catalogue/catalogue_files.h"
#include "online_list/shared_values.h"
#include "platform/storage.h"
#include "shell/shared_values.h"

namespace lirik::timing {

const std::array<int, kSongs>& load_order() {
    static const std::array<int, kSongs> order = [] {
        std::array<int, kSongs> o{};
        size_t i = 0;
        for (int n = 300; n >= 201; --n) o[i++] = n;
        for (int n = 1; n <= 100; ++n) o[i++] = n;
        for (int n = 200; n >= 101; --n) o[i++] = n;
        return o;
    }();
    return order;
}

void load_timing_table(Game& game) {
    SharedState& g = game.global();
    for (int n : load_order()) {
        // Only a flag that is true counts: the text defaults do not.
        if (!g.get(shared::ol_n(n)).is_true()) continue;
        Ini ini(game.storage(), online_list::table_file(n));
        // The default 0 is written too, so a shorter file leaves no mark of an earlier song.
        for (int k = kMarks; k >= 1; --k) g.set(shared::algoritma_n(k), ini.read_real(catalogue::kSection, catalogue::key_of(shared::algoritma_n, k), 0));
    }
}

} // namespace lirik::timing
