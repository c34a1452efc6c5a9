/*
 * Sets the song clock from the mover's x each step; without a mover the clock keeps its value. At
 * 30 frames a second, 60 units times 0.01667 make about 1.
 */
#include "player/obj_lag.h"

#include "player/number_text.h"
#include "player/object46.h"
#include "player/object93.h"
#include "player/shared_values.h"

namespace lirik::player {

void ObjLag::on_step() {
    if (Object46* mover = game().find<Object46>()) global()[shared::waktu] = mover->x * kFactor;
}

void ObjLag::on_draw() {
    x = game().view().x + 100;
    y = game().view().y + 100;
    if (Object93* counter = game().find<Object93>()) game().draw_text(x, y, number_text(counter->x));
    game().draw_text(50, 50, number_text(global().get(shared::panjang)));
}

} // namespace lirik::player
