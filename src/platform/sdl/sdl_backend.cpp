/*
 * Opens the SDL window, runs the game in it at a fixed frame rate, and answers the game's
 * questions about the display. run_window owns the life cycle: it starts SDL's video, builds the
 * window, lends it to the device, runs the loop, and takes all of that down again. In a frame,
 * queued events become one FrameInput, the game runs on it, and its draw list is rendered and
 * presented. The pointer's state outlives the frame, so the loop has to tell it when the game has
 * seen the input. Option parsing and the display check work without a window.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "platform/game.h"
#include "platform/input.h"
#include "platform/sdl/renderer.h"
#include "platform/terminal_text.h"

namespace lirik {

// ---- SdlDevice

namespace {

// The window's size in pixels; the GUI's before there is a window.
SDL_Point pixel_size(SDL_Window* window) {
    SDL_Point p{static_cast<int>(kGuiWidth), static_cast<int>(kGuiHeight)};
    if (window) SDL_GetWindowSizeInPixels(window, &p.x, &p.y);
    return p;
}

// Minimised or hidden: nothing of it is seen.
bool out_of_sight(SDL_Window* window) {
    // Expects a live window; app_paused tests for null before it calls this.
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

} // namespace

int SdlDevice::display_width() const { return pixel_size(window_).x; }

int SdlDevice::display_height() const { return pixel_size(window_).y; }

std::string SdlDevice::os_type() const {
    std::string os = SDL_GetPlatform();
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    // "Windows" becomes "windows".
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return os;
}

// Without an attached window the answer is false, so a game that has no window never counts as
// paused.
bool SdlDevice::app_paused() const {
    return window_ && out_of_sight(window_);
}

void SdlDevice::keep_screen_awake(bool on) {
    // Remembered even when video isn't running yet, so that attach can apply the wish later.
    awake_ = on;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // applied when the window is attached
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Borrows the window without owning it. Pass nullptr once the window is gone; that leaves the
// screen saver setting as it is.
void SdlDevice::attach(SDL_Window* window) {
    window_ = window;
    if (window_) keep_screen_awake(awake_);
}

// ---- options

std::string WindowOptions::take_from(std::vector<std::string>& args, WindowOptions& out) {
    // Removes each --shot-after with its two values and leaves the other arguments in order.
    // Returns an empty string on success, otherwise the message. If the option is repeated, the
    // last one wins.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--shot-after") continue;
        if (i + 2 >= args.size()) return "--shot-after needs a frame count and a file";
        const std::string& n = args[i + 1];
        int frames = 0;
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), frames);
        // The whole text has to be a positive number: "12x" stops before the end, "0" fails the
        // range test, and a number too big for int sets ec.
        if (ec != std::errc() || end != n.data() + n.size() || frames <= 0)
            return "--shot-after: bad frame count '" + n + "'";
        out.shot_after = frames;
        out.shot_file = args[i + 2];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 3);
        // The next argument has moved into this slot, so the loop must look at index i again. At i
        // = 0 the unsigned value wraps round and ++i brings it back to 0.
        --i;
    }
    return {};
}

// ---- the window

namespace {

struct KeyBinding {
    SDL_Keycode code;
    Key key;
};
constexpr KeyBinding kKeys[] = {
    {SDLK_ESCAPE, Key::Back},
    {SDLK_BACKSPACE, Key::Back},
    {SDLK_AC_BACK, Key::Back},
    {SDLK_k, Key::K},
    {SDLK_DOWN, Key::Down},
};

// Empty for a key the game doesn't use; poll then drops the event.
std::optional<Key> key_of(SDL_Keycode code) {
    for (const auto& b : kKeys)
        if (b.code == code) return b.key;
    return std::nullopt;
}

// The first touch point from the mouse or the first finger. A press and
// release that both arrive between two frames still show as one frame held.
class Pointer {
public:
    void press(double x, double y) {
        move(x, y);
        down_ = true;
        pressed_now_ = true;
        // A new press cancels a release still waiting from the same frame, so the pointer stays
        // down.
        release_later_ = false;
    }
    void release(double x, double y) {
        move(x, y);
        // The press hasn't been shown to the game yet, so the release waits. Press and release in
        // one poll: fill reports down, frame_done lifts it, and the next frame reports up. A press
        // from an earlier frame is lifted at once.
        if (pressed_now_)
            release_later_ = true;
        else
            down_ = false;
    }
    void move(double x, double y) {
        x_ = x;
        y_ = y;
    }
    void fill(FrameInput& in) const {
        in.touch_down = down_;
        in.raw_x = x_;
        in.raw_y = y_;
    }
    // Call it after the game has run on the filled input; any earlier and a quick tap would be
    // lost.
    void frame_done() {
        pressed_now_ = false;
        if (release_later_) down_ = release_later_ = false;
    }
    bool down() const { return down_; }

private:
    bool down_ = false, pressed_now_ = false, release_later_ = false;
    double x_ = 0, y_ = 0;
};

bool save_window_shot(SDL_Renderer* sdl, int w, int h, const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    // The tests run in order and stop at the first failure, so a null surface is never read from
    // or saved.
    if (!s || SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0 ||
        IMG_SavePNG(s.get(), file.string().c_str()) != 0) {
        std::fprintf(stderr, "lirik: cannot save %s: %s\n", terminal_text(file.string()).c_str(), SDL_GetError());
        return false;
    }
    return true;
}

class Window {
public:
    // The order matters: the Renderer holds textures of sdl_, and sdl_ draws into window_, so each
    // goes before what it depends on. This also cleans up after an open that failed halfway.
    ~Window() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open() {
        // Touch and mouse are told apart here, so SDL must not mirror one as the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        window_ = SDL_CreateWindow("Lirik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(kGuiWidth),
                                   static_cast<int>(kGuiHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "lirik: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            std::fprintf(stderr, "lirik: cannot create a renderer: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<Renderer>(sdl_);
        return true;
    }

    // Gathers the events since the last frame; false once the window closes.
    bool poll(FrameInput& in) {
        // Key events last for one frame, while the pointer's position and state carry over.
        in.keys.clear();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: renderer_->reset(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Repeats are skipped, so a held key gives one press and, later, one release.
                if (e.key.repeat) break;
                if (auto k = key_of(e.key.keysym.sym)) in.keys.push_back({*k, e.type == SDL_KEYDOWN});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse input is ignored while a finger leads, so the two can't pull the pointer
                // in different directions.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer_.press(window_x(e.button.x), window_y(e.button.y));
                else
                    pointer_.release(window_x(e.button.x), window_y(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
                pointer_.move(window_x(e.motion.x), window_y(e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (finger_ || pointer_.down()) break;  // only the first touch point counts
                finger_ = e.tfinger.fingerId;
                // SDL gives finger positions as fractions of the window, so 0.5 across an output
                // 1700 pixels wide is 850.
                pointer_.press(e.tfinger.x * out_w_, e.tfinger.y * out_h_);
                break;
            case SDL_FINGERMOTION:
                if (finger_ == e.tfinger.fingerId) pointer_.move(e.tfinger.x * out_w_, e.tfinger.y * out_h_);
                break;
            case SDL_FINGERUP:
                // Also true when no finger is being followed, so lifting a second finger changes
                // nothing.
                if (finger_ != e.tfinger.fingerId) break;
                pointer_.release(e.tfinger.x * out_w_, e.tfinger.y * out_h_);
                finger_.reset();
                break;
            default: break;
            }
        }
        update_size();
        pointer_.fill(in);
        const Letterbox lb = Letterbox::fit(out_w_, out_h_);
        // Points in the letterbox bars fall outside the GUI's range: with the GUI starting at x =
        // 100 and a scale of 2, raw 60 gives -20.
        in.gui_x = lb.gui_x(in.raw_x);
        in.gui_y = lb.gui_y(in.raw_y);
        return true;
    }

    void frame_done() { pointer_.frame_done(); }

    void update_size() {
        SDL_GetRendererOutputSize(sdl_, &out_w_, &out_h_);
        SDL_GetWindowSize(window_, &win_w_, &win_h_);
    }

    void render(const DrawList& list) { renderer_->draw(list, out_w_, out_h_); }
    void present() { SDL_RenderPresent(sdl_); }
    bool save(const std::filesystem::path& file) { return save_window_shot(sdl_, out_w_, out_h_, file); }
    bool minimised() const { return out_of_sight(window_); }
    SDL_Window* sdl_window() const { return window_; }

private:
    // Mouse positions come in window points; the GUI works in pixels.
    double window_x(int x) const { return win_w_ > 0 ? x * static_cast<double>(out_w_) / win_w_ : x; }
    // In a window 500 points high with 1000 pixels of output, y = 120 becomes 240.
    double window_y(int y) const { return win_h_ > 0 ? y * static_cast<double>(out_h_) / win_h_ : y; }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Pointer pointer_;
    std::optional<SDL_FingerID> finger_;
    int out_w_ = 1, out_h_ = 1, win_w_ = 1, win_h_ = 1;
};

// Sleeps until the deadline of the frame, on the performance counter.
void wait_until(Uint64 deadline) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // This test also keeps the unsigned subtraction below from wrapping round.
        if (now >= deadline) return;
        const Uint64 ms = (deadline - now) * 1000 / freq;
        // SDL_Delay may oversleep by a millisecond; the last one is spent in short naps.
        SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
    }
}

// Runs frames until the window closes; returns the exit status.
int run_loop(Game& game, Window& window, SdlDevice* device, const WindowOptions& options) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / kRoomSpeed;
    Uint64 deadline = SDL_GetPerformanceCounter();
    Uint64 last_start = deadline;
    FrameInput in;
    for (int frames = 1;; ++frames) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so it includes the drawing and the wait of the previous
        // frame.
        if (device) device->set_last_frame_us(static_cast<double>(start - last_start) * 1e6 / freq);
        last_start = start;

        if (!window.poll(in)) return 0;
        game.run_frame(in);
        window.frame_done();
        // Frames count from 1. The shot is rendered even when the window is out of sight, and it
        // ends the loop with the save's result as the exit status.
        const bool shot = options.shot_after > 0 && frames >= options.shot_after;
        if (!window.minimised() || shot) {
            window.render(game.draw_list());
            // Read back before presenting, since SDL doesn't keep the back buffer's contents after
            // a present.
            if (shot) return window.save(options.shot_file) ? 0 : 1;
            window.present();
        }

        deadline += period;
        // After a stall, start a fresh schedule rather than running a burst of late frames.
        const Uint64 now = SDL_GetPerformanceCounter();
        // With a period of 20 ms, being 30 ms late keeps the schedule and the next frames catch up
        // without waiting; being 50 ms late restarts it from now.
        if (now > deadline + 2 * period) deadline = now;
        wait_until(deadline);
    }
}

} // namespace

namespace {

// A variable set to an empty string counts as unset.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to drivers that open no window anyone sees.
bool unseen_driver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

} // namespace

// Returns the reason why no window can be opened, or an empty string when it's worth trying.
std::string no_display() {
    if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

int run_window(Game& game, const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lirik: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // Such a driver is accepted when SDL_VIDEODRIVER names it, as it was then asked for.
    if (!set("SDL_VIDEODRIVER") && unseen_driver(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "lirik: cannot open a window: no display could be reached\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    int status = 1;
    // Null when the game runs on another kind of device; the window then works without one.
    auto* device = dynamic_cast<SdlDevice*>(&game.device());
    try {
        // Scoped to the try block, so the window is destroyed before SDL's video is shut down
        // below, on an exception too.
        Window window;
        if (window.open()) {
            if (device) device->attach(window.sdl_window());
            status = run_loop(game, window, device, options);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirik: %s\n", e.what());
        status = 1;
    }
    if (device) device->attach(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

} // namespace lirik
