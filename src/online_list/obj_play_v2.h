#pragma once
// The row button of an online song: its frame is the row state; a tap
// downloads the song, hands it to the song room, or asks for an unlock.
#include <optional>

#include "platform/game.h"

namespace lirik::online_list {

// The row state, held in the button's displayed frame.
enum class RowState { NotDownloaded = 0, Downloading = 1, Downloaded = 2, Locked = 3 };

class ObjPlayV2 final : public Instance {
public:
    static constexpr const char* kName = "obj_play_v2";
    static constexpr int kLockTimer = 1, kLockFrames = 10;  // the video lock, 10 active frames after creation
    static constexpr int kMarksTimer = 2;                   // clears the request marks (armed by the ads)
    static constexpr double kBarTestRise = 10;              // the bar test places the button this much higher

    double a = 0;            // 1 once the download completed: no figure from then on
    Value download = "";     // the audio request's id; the empty text equals no id
    Value download_algo = "";  // the timing-table request's id
    bool audio_done = false, table_done = false;  // each request has ended, whole or not
    bool failed = false;     // one of them failed: the download is undone once both have ended
    double size = 0;         // bytes of the audio file, as last reported
    double progress = 0;     // bytes received so far, as last reported
    int kenabgbawah = 0;     // 1 while the button, 10 units higher, overlaps the bottom bar
    bool unlocked = false;   // a watched video unlocked this row: the lock test leaves it

    RowState state() const { return static_cast<RowState>(static_cast<int>(image_index)); }
    void set_state(RowState s) { image_index = static_cast<int>(s); }
    // The song of this row (none for a button at no row position) and its video slot.
    std::optional<int> song() const;
    std::optional<int> slot() const;
    // A watched video's unlock: not downloaded, for good on this visit.
    void unlock();

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;  // leaving the view
    void on_release() override;   // the row tap
    void on_http(const AsyncEvent& ev) override;
    void on_draw() override;

private:
    void lock_test(int n);
    void start_download(int n);
    void finish(int n);
    void complete();
    void fail(int n);
    void renew_streams();
};

} // namespace lirik::online_list
