#pragma once
// Input of one frame: the first touch point and the keys.
#include <vector>

namespace lirik {

enum class Key { Back, K, Down };

struct TouchState {
    bool down = false;       // held in this frame
    bool pressed = false;    // went down in this frame
    bool released = false;   // went up in this frame
    double raw_x = 0, raw_y = 0;  // display pixels
};

struct KeyEvent {
    Key key;
    bool pressed;  // false: released
};

// What a backend hands the frame loop before each frame.
struct FrameInput {
    bool touch_down = false;
    double raw_x = 0, raw_y = 0;
    // The position in the 850 by 500 GUI; the window backend letterboxes,
    // headless they equal the raw position.
    double gui_x = 0, gui_y = 0;
    std::vector<KeyEvent> keys;
};

} // namespace lirik
