#pragma once
// Ads and the video unlock: the ads controller, the banner starters and
// the unlock dialog with its answers.
//
// | kind              | role                                   | room        | placed |
// |-------------------|----------------------------------------|-------------|--------|
// | `tes_object`      | ads controller: SDK set-up, ad events  | `room_menu` | yes    |
// | `ads_baner`       | adds the banner 30 frames in           | `room_menu` | yes    |
// | `ads_interestial` | a second banner starter                | none        | no     |
// | `o_control`       | holds the second starter's banner id   | none        | no     |
// | `obj_yakin`       | unlock dialog box                      | `room_menu` | no: the locked row's tap creates it |
// | `object123`       | the dialog's answers "Ya" and "Tidak"  | `room_menu` | no: `obj_yakin` creates them |
#include <vector>

#include "platform/game.h"

namespace lirik::ads {

// The menu room's ads objects, in creation order: the controller first, so
// the banner starter finds its banner identifier.
std::vector<Placement> menu_placements();

} // namespace lirik::ads
