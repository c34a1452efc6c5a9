#pragma once
// Frame input as a finger and a keyboard give it, one frame at a time: the
// one headless driver, behind lirik-sim's scripts and the tests' fixtures.
#include <deque>
#include <vector>

#include "platform/game.h"

namespace lirik::sim {

class Driver {
public:
    explicit Driver(Game& game) : game_(game) {}

    void frame();  // runs one frame with the finger and keys as they stand
    void frames(long n);

    // The finger, at one point of the GUI (raw and GUI positions alike).
    void press(double x, double y);
    void move(double x, double y);
    void release();
    // Pressed in one frame, released over the same point in the next.
    void tap(double x, double y);
    // Pressed in the next frame, released in the one after.
    void key(Key k);

    Game& game() { return game_; }

private:
    Game& game_;
    bool down_ = false;
    double x_ = 0, y_ = 0;
    std::deque<std::vector<KeyEvent>> keys_;
};

} // namespace lirik::sim
