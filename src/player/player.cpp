/*
 * Lists the objects the song room starts with, each with its kind and position. The scroller's
 * place matters because the view follows it. The button and its icon share one place, while the
 * backdrop stands at (0, 0) because it draws from the view's corner.
 */
#include "player/player.h"

#include "player/musik_1.h"
#include "player/obj_draw_pause.h"
#include "player/obj_kembali.h"
#include "player/obj_panggil.h"
#include "player/obj_pause.h"
#include "player/obj_song_backdrop.h"
#include "player/obj_sound_stop.h"
#include "player/object99.h"
#include "player/pasu_ya.h"

namespace lirik::player {

std::vector<Placement> song_room_placements() {
    return {
        {&kind_of<ObjSongBackdrop>(), 0, 0, {}},
        {&kind_of<ObjPanggil>(), 0, 0, {}},
        {&kind_of<Musik1>(), 0, 0, {}},
        {&kind_of<Object99>(), kScrollerX, kScrollerY, {}},
        {&kind_of<ObjSoundStop>(), 0, 0, {}},
        {&kind_of<ObjKembali>(), 0, 0, {}},
        {&kind_of<PasuYa>(), ObjDrawPause::kViewX, ObjDrawPause::kViewY, {}},
        {&kind_of<ObjPause>(), 0, 0, {}},
        {&kind_of<ObjDrawPause>(), ObjDrawPause::kViewX, ObjDrawPause::kViewY, {}},
    };
}

} // namespace lirik::player
