#pragma once
#include "platform/game.h"

namespace lirik::player {

// Paints the song room's dark backdrop over the whole view, behind
// everything, in the draw alpha so it fades with the Back fade.
class ObjSongBackdrop : public Instance {
public:
    static constexpr const char* kName = "obj_song_backdrop";
    static constexpr double kDepth = 1e6;
    void on_create() override;
    void on_draw() override;
};

} // namespace lirik::player
