#include "ads/ads.h"

#include "ads/ads_baner.h"
#include "ads/obj_yakin.h"
#include "ads/object123.h"
#include "ads/tes_object.h"

namespace lirik::ads {

std::vector<Placement> menu_placements() {
    // The row tap creates the dialog by its name, which its kind must
    // carry by the time the menu takes taps.
    kind_of<ObjYakin>();
    kind_of<Object123>();
    return {
        {&kind_of<TesObject>(), 0, 0, {}},
        {&kind_of<AdsBaner>(), 0, 0, {}},
    };
}

} // namespace lirik::ads
