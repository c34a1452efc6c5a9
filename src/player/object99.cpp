#include "player/object99.h"

#include "content/songs.h"
#include "player/obj_gerakv3.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::player {

void Object99::on_create() {
    game().set_view_follow(&kind_of<Object99>());
    if (global().get(shared::versi3).is_true()) {
        // The new kind's create runs at once and takes the view; this
        // object is done.
        game().change(this, kind_of<ObjGerakv3>());
        return;
    }
    clear_latches();
}

void Object99::on_step() {
    const Value clock = global().get(shared::waktu);
    for (const content::Song& song : content::songs()) {
        if (!global().get(song.flag).is_true()) continue;
        // Every mark, every step, the last first: a clock that jumped past
        // several marks catches up in one frame. Songs of rows 21 to 25
        // fire on a clock that lands exactly on the mark.
        for (int k = static_cast<int>(song.marks.size()); k >= 1; --k) {
            Value mark(song.marks[static_cast<size_t>(k - 1)]);
            bool passed = song.at_or_above ? clock >= mark : clock > mark;
            if (a(k) == 0 && passed) fire(k);
        }
    }
}

} // namespace lirik::player
