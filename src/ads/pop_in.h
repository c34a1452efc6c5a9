#pragma once
#include "platform/game.h"

namespace lirik::ads {

// The dialog stands over the menu's rows and bottom bar, under the notices;
// the answers over the box.
inline constexpr double kDepthDialog = -600, kDepthAnswers = -610;
inline constexpr int kDialogFont = 3;  // font3
inline constexpr Colour kQuestionColour{255, 0, 0};

// What the unlock dialog's box and its answers share: they pop in from
// nothing by a tenth of their size per step and, once an answer is
// pressed, pop out the same way.
class PopIn : public Instance {
public:
    static constexpr double kStep = 0.1;

    double d = 0;  // 1 once an answer is pressed: closing
    double a = 0, b = 0;  // the scales the text is drawn with

    void on_step() override;
    bool closing() const { return real_eq(d, 1); }

protected:
    void start_small() {
        image_xscale = image_yscale = 0;
        d = 0;
    }
};

} // namespace lirik::ads
