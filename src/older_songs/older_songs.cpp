/*
 * Gathers the set's kinds into one list: lyric objects, buttons, the scroller, then stanza
 * objects. The three lists register their kinds when they are first built.
 */
#include "older_songs/older_songs.h"

#include "older_songs/obj_gerakv2.h"
#include "older_songs/older_lyric_object.h"
#include "older_songs/older_song_button.h"
#include "older_songs/stanza_object.h"

namespace lirik::older_songs {

std::vector<const Kind*> kinds() {
    std::vector<const Kind*> out = older_lyric_kinds();
    for (const Kind* k : older_button_kinds()) out.push_back(k);
    out.push_back(&kind_of<ObjGerakv2>());
    for (const Kind* k : stanza_kinds()) out.push_back(k);
    return out;
}

} // namespace lirik::older_songs
