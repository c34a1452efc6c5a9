/*
 * Runs a waiting screen on alarms: 0, 1 and 2 arm one another in a ring to turn through the texts,
 * while 3 leaves and 4 calls the interstitial.
 */
#include "shell/waiting_screen.h"

namespace lirik::shell {

void WaitingScreen::start(int frames) {
    a = b = c = 1;
    alarm[0] = 1;
    alarm[3] = frames;
    alarm[4] = kInterstitialFrame;
}

void WaitingScreen::on_alarm(int n) {
    switch (n) {
    case 0:
        a = 0, b = 1, c = 1;
        // Each text stays up for 15 frames, so a full turn takes 45.
        alarm[1] = kDotFrames;
        break;
    case 1:
        a = 1, b = 0, c = 1;
        alarm[2] = kDotFrames;
        break;
    case 2:
        a = 1, b = 1, c = 0;
        alarm[0] = kDotFrames;
        break;
    case 3:
        leave();
        break;
    case 4:
        // Whether one has loaded or not: the screen never waits for the ad.
        game().ads().show_interstitial();
        break;
    default:
        break;
    }
}

void WaitingScreen::draw_line(std::string_view text) {
    game().draw_text(game().room_width() / 2, game().room_height() / 2 + 150, text);
}

} // namespace lirik::shell
