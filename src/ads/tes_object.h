#pragma once
#include <string>
#include <string_view>

#include "platform/game.h"

namespace lirik::ads {

// The ads controller: sets the ads SDK up, asks for an interstitial and a
// rewarded video, places the banner once it has loaded and handles the
// SDK's events; a video watched to its reward unlocks every requested slot.
class TesObject : public Instance {
public:
    static constexpr const char* kName = "tes_object";
    // The only event id the app handles.
    static constexpr double kEventId = 9817;
    // Frames from a watched video to the request marks' clearing, and to
    // the success notice; from a video closed early to the failure notice.
    static constexpr int kClearMarksFrames = 10;
    static constexpr int kNoticeFrames = 30;
    // The restart timer; nothing in the app arms it.
    static constexpr int kRestartAlarm = 0;

    std::string ads_app_id, banner_id, interstitial_id, rewarded_id;
    bool rewarded_loaded = false;  // a rewarded video is ready to show
    bool rewarded_viewed = false;  // the video now showing was watched to its reward
    double bw = 0, bh = 0;         // the banner's size in display pixels, as reported at creation
    double px = 0, py = 0;         // where the loaded banner goes: bottom centre of the display

    void on_create() override;
    void on_ads(const AsyncEvent& ev) override;
    void on_alarm(int n) override;

    // The actions of the event dispatch, one per event type.
    void move_banner();
    void video_loaded() { rewarded_loaded = true; }
    void video_opened() { rewarded_viewed = false; }
    void video_watched();
    void video_closed();

    // The first controller of the room; null when none stands there.
    static TesObject* find(Game& game) { return game.find<TesObject>(); }
};

// One row of the dispatch table.
struct AdsEventRule {
    std::string_view type;
    bool needs_loaded;              // acts only when the event's "loaded" is 1
    void (TesObject::*act)();       // null: nothing to do
};
// The seven event types the controller knows; any other is ignored.
extern const AdsEventRule kAdsEventRules[7];

} // namespace lirik::ads
