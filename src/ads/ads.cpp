#include "ads/ads.h"

#include "ads/ads_baner.h"
#include "ads/tes_object.h"

namespace lirik::ads {

std::vector<Placement> menu_placements() {
    return {
        {&kind_of<TesObject>(), 0, 0, {}},
        {&kind_of<AdsBaner>(), 0, 0, {}},
    };
}

} // namespace lirik::ads
