#include "player/object76.h"

#include "player/number_text.h"
#include "player/pause_flag.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::player {

void Object76::on_create() {
    seconds = 0;
    minute = 0;
    // Created while paused, it never starts counting.
    if (!paused(global())) alarm[0] = game().room_speed();
}

void Object76::on_alarm(int n) {
    if (n != 0) return;
    if (!paused(global()) && ++seconds == 60) {
        seconds = 0;
        ++minute;
    }
    alarm[0] = kPeriod;
}

void Object76::on_draw() {
    Game& g = game();
    // The alignment is whatever is in force: the lyric leaves it centred.
    g.draw_set_font(1);
    g.draw_set_colour(kWhite);
    const double vx = g.view().x, vy = g.view().y;
    g.draw_text(vx + 50, vy + 470, "Waktu = ");
    g.draw_text(vx + 120, vy + 470, two_digits(minute));
    g.draw_text(vx + 140, vy + 470, ":");
    g.draw_text(vx + 160, vy + 470, two_digits(seconds));
    g.draw_text(vx + 100, vy + 150, number_text(global().get(shared::algoritma_n, 1)));
    g.draw_text(vx + 100, vy + 200, number_text(global().get(shared::waktu)));
}

} // namespace lirik::player
