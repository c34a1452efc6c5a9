#include "older_songs/obj_gerakv2.h"

#include "content/older.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::older_songs {

void ObjGerakv2::on_create() {
    clear_latches();
    game().set_view_follow(&kind_of<ObjGerakv2>());
}

void ObjGerakv2::on_step() {
    const Value waktu = global().get(shared::waktu);
    const Value gerak = global().get(shared::gerak);
    for (const content::OlderListBlock& block : content::older_list_blocks()) {
        if (!global().get(shared::v_n, block.song).is_true()) continue;
        // The last mark first; every mark the clock has passed fires now.
        // The song clock passes a mark above it, the second counter at it.
        for (int k = static_cast<int>(block.marks.size()); k >= 1; --k) {
            const Value mark(block.marks[static_cast<size_t>(k - 1)]);
            const bool passed = block.second_counter ? gerak >= mark : waktu > mark;
            if (passed && a(k) == 0) fire(k);
        }
    }
    game().set_view_follow(&kind_of<ObjGerakv2>());
}

} // namespace lirik::older_songs
