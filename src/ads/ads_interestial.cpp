/*
 * Alarm 0 requests a banner with OControl's id and AdsBaner's size code, if an OControl exists.
 */
#include "ads/ads_interestial.h"

#include "ads/ads_baner.h"
#include "ads/o_control.h"

namespace lirik::ads {

void AdsInterestial::on_alarm(int n) {
    if (n != 0) return;
    if (const OControl* c = game().find<OControl>()) game().ads().banner_add(c->banner_id, AdsBaner::kSizeCode);
}

} // namespace lirik::ads
