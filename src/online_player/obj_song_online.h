#pragma once
#include "platform/game.h"

namespace lirik::online_player {

// The online song player in the song room. In the room's first frame,
// before any step, it plays the stream of every chosen online song and
// hands the handle to the song clock; every frame it draws their lyric
// texts in the lyric layout. For a built-in song it goes at once.
class ObjSongOnline : public Instance {
public:
    static constexpr const char* kName = "obj_song_online";
    static constexpr double kPriority = 1;
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override;
};

} // namespace lirik::online_player
