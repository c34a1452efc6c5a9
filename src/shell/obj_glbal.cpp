#include "shell/obj_glbal.h"

#include "content/songs.h"

namespace lirik::shell {

namespace {

void family(SharedState& g, std::string_view prefix, int from, int to, const Value& v) {
    for (int n = from; n <= to; ++n) g.set(prefix, n, v);
}

} // namespace

void ObjGlbal::on_create() {
    SharedState& g = global();
    // The song flags: the 25 of the menu rows, then the older set's.
    for (const content::Song& s : content::songs()) g.set(s.flag, false);
    for (const char* f : ObjGlbal::kOlderSongFlags) g.set(f, false);

    g.set("bisadownload99", 0);
    g.set("bisadownload100", 1);
    g.set("tesjaringan", "");
    g.set("mousebisa1", 0);

    family(g, "v", 31, 57, false);
    // A text, so that no online song tests as chosen until one is.
    family(g, "ol", 1, 300, "false");

    g.set("versi2", false);
    g.set("versi3", false);
    g.set("info", "");
    g.set("track", 0);
    g.set("judul", "");
    g.set("bisadownload", false);
    g.set("tesjaringan", "");
    g.set("ol101", "");
    g.set("volume", 1);
    g.set("bisarecord", false);
    g.set("hapustmblrecord", false);
    g.set("restart", 0);
    g.set("posisi", false);
    g.set("dataada", false);
    g.set("kecepatanlagu", 0);
    g.set("q", 0);

    game().randomize();

    family(g, "lagu", 31, 57, 0);

    // Every built-in song plays from its start next time.
    for (int i = 0; i <= 24; ++i) game().audio().set_asset_position(i, 0);

    family(g, "judul", 1, 300, "Belum Di rilis");
    family(g, "song", 1, 300, "link");
    family(g, "tex", 1, 300, "link");
    family(g, "link", 1, 300, "link");
    // Texts: none passes a test against the number 500 until a timing table is loaded.
    family(g, "algoritma", 2, 100, "500");
    g.set("algoritma1", 5.1);
    family(g, "algo", 1, 200, "");
    family(g, "algo", 201, 300, "algo");
    family(g, "bukavideo", 1, 20, 0);
    family(g, "berhasilvideo", 1, 20, 0);
}

} // namespace lirik::shell
