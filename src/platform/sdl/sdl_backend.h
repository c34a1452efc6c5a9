#pragma once
// The desktop window: SDL events in, the draw list out, 30 frames a second.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services.h"

struct SDL_Window;

namespace lirik {

class Game;

// The device as the window sees it. Made before the window exists (the
// Game takes its services at construction); run_window attaches it.
class SdlDevice final : public Device {
public:
    int display_width() const override;   // window size in pixels (850 before a window exists)
    int display_height() const override;
    std::string os_type() const override;  // SDL's platform name, lower case
    bool app_paused() const override;      // minimised or hidden
    double last_frame_us() const override { return last_frame_us_; }
    void keep_screen_awake(bool on) override;

    void attach(SDL_Window* window);  // nullptr detaches
    void set_last_frame_us(double us) { last_frame_us_ = us; }

private:
    SDL_Window* window_ = nullptr;
    double last_frame_us_ = 0;
    bool awake_ = false;
};

struct WindowOptions {
    // Test hook: after this many frames, save what the window's renderer
    // drew as a PNG and close the window.
    int shot_after = 0;
    std::filesystem::path shot_file;

    // Takes the options it knows ("--shot-after N FILE") out of args.
    // Returns an error message, or an empty string.
    static std::string take_from(std::vector<std::string>& args, WindowOptions& out);
};

// Why no window can be opened, before SDL is started: no display named
// and no video driver asked for. Empty when a window may open.
std::string no_display();

// Runs the started game in a window until the window is closed. The game
// must have a device; when it is an SdlDevice it is attached to the
// window. Returns the process exit status.
int run_window(Game& game, const WindowOptions& options = {});

} // namespace lirik
