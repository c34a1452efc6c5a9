#pragma once
// What the two waiting screens share: three loading texts shown in turn by
// a chain of 15-frame alarms, the interstitial call at frame 30 and the
// way out after a fixed number of frames.
#include <string_view>

#include "platform/game.h"

namespace lirik::shell {

class WaitingScreen : public Instance {
public:
    static constexpr int kDotFrames = 15;
    static constexpr int kInterstitialFrame = 30;
    static constexpr std::string_view kTexts[3] = {"Loading Interestial . ", "Loading Interestial . . ",
                                                   "Loading Interestial . . . "};

    // One per text: 0 shown, 1 hidden.
    double a = 1, b = 1, c = 1;

    void on_alarm(int n) override;

protected:
    // Hides the texts and sets the alarms; the screen leaves after `frames`.
    void start(int frames);
    virtual void leave() = 0;
    // The texts' place: centred in the room, 150 units below its middle.
    void draw_line(std::string_view text);
};

} // namespace lirik::shell
