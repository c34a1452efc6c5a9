/*
 * When alarm 0 fires, requests the banner, or does nothing without a controller.
 */
#include "ads/ads_baner.h"

#include "ads/tes_object.h"

namespace lirik::ads {

void AdsBaner::on_alarm(int n) {
    if (n != 0) return;
    if (const TesObject* c = TesObject::find(game())) game().ads().banner_add(c->banner_id, kSizeCode);
}

} // namespace lirik::ads
