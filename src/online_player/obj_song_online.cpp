#include "online_player/obj_song_online.h"

#include "online_player/online_song_order.h"
#include "player/lyric_object.h"
#include "shell/shared_values.h"

namespace lirik::online_player {

namespace {

// Only the number true chooses a song: the text defaults do not.
bool chosen(const SharedState& g, int n) { return g.get(shared::ol_n, n).is_true(); }

} // namespace

void ObjSongOnline::on_create() {
    alarm[0] = 1;
    if (!global().get(shared::versi3).is_true()) game().destroy(this);
}

void ObjSongOnline::on_alarm(int n) {
    if (n != 0) return;
    SharedState& g = global();
    // Every chosen song starts; the clock follows the last one started.
    // Neither the stream nor the handle is tested: a stream that does not
    // play is the data check's to find.
    for (int song : online_song_order()) {
        if (!chosen(g, song)) continue;
        // A stream not made yet still holds its text placeholder: no sound
        // id, so the play yields a handle that names no started sound.
        const Value& stream = g.get(shared::song_n, song);
        const int id = stream.is_real() ? static_cast<int>(stream.real()) : -1;
        g[shared::kecepatanlagu] = game().audio().play(id, kPriority, false);
    }
}

void ObjSongOnline::on_draw() {
    Game& gm = game();
    const SharedState& g = global();
    gm.draw_set_colour(kWhite);
    gm.draw_set_halign(HAlign::Centre);
    gm.draw_set_font(player::kLyricFont);
    for (int song : online_song_order())
        if (chosen(g, song)) player::draw_lyric(gm, g.get(shared::tex_n, song).to_string());
    // Unlike the built-in lyrics, this one leaves the alignment at left.
    gm.draw_set_halign(HAlign::Left);
}

} // namespace lirik::online_player
