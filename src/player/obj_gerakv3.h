#pragma once
#include "player/lyric_scroller.h"

namespace lirik::player {

// The lyric scroller of an online song: its marks are the timing table
// `algoritma1` to `algoritma100`. The Down arrow moves it one line step
// by hand, with no latch, so the lyric stays that much ahead.
class ObjGerakv3 : public LyricScroller {
public:
    static constexpr const char* kName = "obj_gerakv3";
    void on_create() override;
    void on_step() override;
    void on_key_press(Key key) override;
};

} // namespace lirik::player
