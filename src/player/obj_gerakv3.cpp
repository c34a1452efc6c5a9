/*
 * Each step tests every mark whose latch is still 0 against the song clock, from mark 100 down, so
 * a clock that jumped past several marks fires them all at once.
 */
#include "player/obj_gerakv3.h"

#include "player/lyric_object.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::player {

void ObjGerakv3::on_create() {
    clear_latches();
    game().set_view_follow(&kind_of<ObjGerakv3>());
}

void ObjGerakv3::on_step() {
    const Value clock = global().get(shared::waktu);
    for (int k = kLatchCount; k >= 1; --k)
        if (a(k) == 0 && clock > global().get(shared::algoritma_n, k)) fire(k);
}

void ObjGerakv3::on_key_press(Key key) {
    if (key == Key::Down) y += kLineStep;
}

} // namespace lirik::player
