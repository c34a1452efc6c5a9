#pragma once
#include "player/lyric_scroller.h"

namespace lirik::player {

// The lyric scroller of the built-in songs. The view follows it; it moves
// one line step down for each time mark of a flagged song that the song
// clock passes. When the song being started is an online one it turns
// into obj_gerakv3 at its creation.
class Object99 : public LyricScroller {
public:
    static constexpr const char* kName = "object99";
    void on_create() override;
    void on_step() override;
};

} // namespace lirik::player
