#pragma once
#include "platform/game.h"

namespace lirik::online_player {

// The song room's data check, for every song. It keeps the playback-started
// flag `dataada`, and at frame 15 makes two tests, in this order:
// - an online song whose timing table lacks the completeness mark (500 as
//   its 100th mark) loses its downloaded audio, and the menu comes ten
//   frames later;
// - a song whose playback never started (`track` 0, `dataada` false)
//   stops all audio, loses the chosen online songs' audio (unless a pause
//   holds the online song's started stream), and the menu comes at the
//   end of the frame.
// A deleted audio file makes the online list offer the download again.
class ObjPeriksaData : public Instance {
public:
    static constexpr const char* kName = "obj_periksa_data";
    static constexpr int kCheckAt = 15;
    static constexpr int kMenuDelay = 10;
    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;

private:
    void check();
};

} // namespace lirik::online_player
