#pragma once
#include <string_view>
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// The song start: in the song room's first frame, before any step, it
// creates the lyric object of every song flag that is true.
class ObjPanggil : public Instance {
public:
    static constexpr const char* kName = "obj_panggil";
    void on_create() override;
    void on_alarm(int n) override;
};

// The song flags in the order they are tested. Each test stands alone, so
// with several flags true several songs start, the last one's handle kept.
const std::vector<std::string_view>& song_start_order();

} // namespace lirik::player
