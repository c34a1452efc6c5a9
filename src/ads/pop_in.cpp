#include "ads/pop_in.h"

namespace lirik::ads {

void PopIn::on_step() {
    // Ten steps of 0.1 reach 1 only within the tolerance.
    if (real_eq(d, 0) && !real_eq(image_yscale, 1)) {
        image_xscale += kStep;
        image_yscale += kStep;
        if (real_gt(image_yscale, 1)) image_xscale = image_yscale = 1;
    }
    // Taken between growing and shrinking: while closing, the text is one step larger.
    a = image_xscale;
    b = image_yscale;
    if (closing()) {
        image_xscale -= kStep;
        image_yscale -= kStep;
        if (real_le(image_xscale, 0)) game().destroy(this);
    }
}

} // namespace lirik::ads
