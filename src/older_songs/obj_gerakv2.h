#pragma once
#include "player/lyric_scroller.h"

namespace lirik::older_songs {

// The lyric scroller of the older online list (songs 31 to 57). It holds
// the mark blocks of all 27 songs itself and runs each block while that
// song's play flag `v<m>` is true, one line step down per mark passed.
// The latches belong to the instance, shared by position: latch k serves
// mark k of every block. It takes the view at its creation and again at
// the end of every step, so it keeps the view from any other scroller.
class ObjGerakv2 : public player::LyricScroller {
public:
    static constexpr const char* kName = "obj_gerakv2";
    void on_create() override;
    void on_step() override;
};

} // namespace lirik::older_songs
