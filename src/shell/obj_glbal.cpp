#include "shell/obj_glbal.h"

#include "content/songs.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::shell {

namespace {

void family(SharedState& g, SharedFamily f, int from, int to, const Value& v) {
    for (int n = from; n <= to; ++n) g.set(f, n, v);
}

} // namespace

void ObjGlbal::on_create() {
    SharedState& g = global();
    // The song flags: the 25 of the menu rows, then the older set's.
    for (const content::Song& s : content::songs()) g.set(s.flag, false);
    for (const char* f : ObjGlbal::kOlderSongFlags) g.set(f, false);

    g.set(shared::bisadownload99, 0);
    g.set(shared::bisadownload100, 1);
    g.set(shared::tesjaringan, "");
    g.set(shared::mousebisa1, 0);

    family(g, shared::v_n, shared::kOlderListFirst, shared::kOlderListLast, false);
    // A text, so that no online song tests as chosen until one is.
    family(g, shared::ol_n, 1, shared::kOnlineSongs, "false");

    g.set(shared::versi2, false);
    g.set(shared::versi3, false);
    g.set(shared::info, "");
    g.set(shared::track, 0);
    g.set(shared::judul, "");
    g.set(shared::bisadownload, false);
    g.set(shared::tesjaringan, "");
    g.set(shared::ol_n, 101, "");
    g.set(shared::volume, 1);
    g.set(shared::bisarecord, false);
    g.set(shared::hapustmblrecord, false);
    g.set(shared::restart, 0);
    g.set(shared::posisi, false);
    g.set(shared::dataada, false);
    g.set(shared::kecepatanlagu, 0);
    g.set(shared::q, 0);

    game().randomize();

    family(g, shared::lagu_n, shared::kOlderListFirst, shared::kOlderListLast, 0);

    // Every built-in song plays from its start next time.
    for (int i = 0; i <= 24; ++i) game().audio().set_asset_position(i, 0);

    family(g, shared::judul_n, 1, shared::kOnlineSongs, shared::kNotReleased);
    family(g, shared::song_n, 1, shared::kOnlineSongs, "link");
    family(g, shared::tex_n, 1, shared::kOnlineSongs, "link");
    family(g, shared::link_n, 1, shared::kOnlineSongs, "link");
    // Texts: none passes a test against the number 500 until a timing table is loaded.
    family(g, shared::algoritma_n, 2, shared::kTimeMarks, "500");
    g.set(shared::algoritma_n, 1, 5.1);
    family(g, shared::algo_n, 1, 200, "");
    family(g, shared::algo_n, 201, shared::kOnlineSongs, "algo");
    family(g, shared::bukavideo_n, 1, shared::kVideoSlots, 0);
    family(g, shared::berhasilvideo_n, 1, shared::kVideoSlots, 0);
}

} // namespace lirik::shell
