/*
 * Turns ad SDK events into changes on the menu. Creation copies the ids from the settings,
 * requests the ads and works out the banner's place; after that, each event is looked up in a
 * table that names the method to run. The opened, watched and closed events share rewarded_viewed,
 * which lets the closing step tell a rewarded video from an abandoned one.
 */
#include "ads/tes_object.h"

#include "ads/neighbours.h"
#include "ads/unlock_record.h"
#include "online_list/obj_play_v2.h"
#include "shell/shared_values.h"

namespace lirik::ads {

const AdsEventRule kAdsEventRules[7] = {
    {"banner_load", true, &TesObject::move_banner},
    // The waiting screens show the interstitial without asking whether one loaded.
    {"interstitial_load", true, nullptr},
    {"rewardedvideo_adloaded", false, &TesObject::video_loaded},
    {"rewardedvideo_adopened", false, &TesObject::video_opened},
    {"rewardedvideo_videostarted", false, nullptr},
    {"rewardedvideo_watched", false, &TesObject::video_watched},
    {"rewardedvideo_adclosed", false, &TesObject::video_closed},
};

void TesObject::on_create() {
    const Settings& s = game().settings();
    ads_app_id = s.ads_app_id;
    banner_id = s.ads_banner_id;
    interstitial_id = s.ads_interstitial_id;
    rewarded_id = s.ads_rewarded_id;
    Ads& sdk = game().ads();
    sdk.init(interstitial_id, ads_app_id);
    sdk.load_interstitial();
    sdk.load_rewarded(rewarded_id);
    rewarded_loaded = false;
    rewarded_viewed = false;
    // Asked before any banner exists: the place rests on the SDK's report.
    bw = sdk.banner_width();
    bh = sdk.banner_height();
    // Centres the banner: a display 1080 wide and a banner 320 wide give px = 380.
    px = (game().device().display_width() - bw) / 2;
    py = game().device().display_height() - bh;
}

void TesObject::on_ads(const AsyncEvent& ev) {
    if (ev["id"] != Value(kEventId)) return;
    const Value& type = ev["type"];
    if (!type.is_text()) return;
    for (const AdsEventRule& rule : kAdsEventRules) {
        if (rule.type != type.text()) continue;
        // A load event whose "loaded" is not 1 ends here, so the banner is not moved for it.
        if (rule.needs_loaded && ev["loaded"] != Value(1)) return;
        if (rule.act) (this->*rule.act)();
        return;
    }
}

void TesObject::on_alarm(int n) {
    if (n != kRestartAlarm) return;
    Game& g = game();
    // Copied before the destroy, so the replacement is created where this one stood.
    double px0 = x, py0 = y;
    g.destroy(this);
    g.create<TesObject>(px0, py0);
}

void TesObject::move_banner() { game().ads().banner_move(px, py); }

void TesObject::video_watched() {
    using online_list::ObjPlayV2;
    rewarded_viewed = true;
    Game& g = game();
    for_each_active_row(g, [&](ObjPlayV2& row) {
        // A row matches at most one slot.
        if (auto k = row.slot(); k && g.global().get(shared::berhasilvideo_n, *k) == Value(1)) {
            row.unlock();
            write_unlock(g, *k);
        }
        // Set on each active row, matched or not: the marks clear after 10 frames, before the
        // notice at 30.
        row.alarm[ObjPlayV2::kMarksTimer] = kClearMarksFrames;
    });
    arm_success_notice(g, kNoticeFrames);
}

void TesObject::video_closed() {
    if (!rewarded_viewed) arm_failure_notice(game(), kNoticeFrames);
}

} // namespace lirik::ads
