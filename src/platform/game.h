#pragma once
// The runtime: rooms, instances, the frame loop and its timing rules,
// the view, input, the draw state and the services.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async_event.h"
#include "platform/draw_list.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/services.h"
#include "platform/shared_state.h"
#include "platform/text_layout.h"

namespace lirik {

class Storage;

struct Placement {
    const Kind* kind = nullptr;
    double x = 0, y = 0;
    std::function<void(Instance&)> creation_code;  // runs after the create event
};

// An instance of kind T placed at (x, y), for a subsystem's placements.
template <class T>
Placement place(double x = 0, double y = 0) {
    return {&kind_of<T>(), x, y, {}};
}

struct RoomDef {
    std::string name;
    double width = kGuiWidth, height = kGuiHeight;
    int speed = kRoomSpeed;
    std::vector<Placement> instances;  // created in this order
    std::function<void(Game&)> setup;  // runs after the placed instances are created
    ViewRect view{};                   // the view's starting rectangle
    const Kind* follow = nullptr;      // the kind the view follows at the start
    Colour background{0, 0, 0};
};

struct DrawState {
    double alpha = 1;
    Colour colour = kWhite;
    int font = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
};

struct Services {
    // Shared: the HTTP service holds it too, since its worker writes into
    // the folder until that service has ended.
    std::shared_ptr<Storage> storage;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Http> http;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<Device> device;
    Settings settings;  // filled by whoever builds the services
};

class Game final : public EventSink {
public:
    explicit Game(Services services);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- set-up
    void add_room(RoomDef room);  // room order is the order of adding
    void start();                 // enters the first room
    // Runs one frame with the input the backend gathered. While a
    // full-screen ad covers the screen, the game stands still and only the
    // ad runs (its clock, its input, its panel over the last frame).
    void run_frame(const FrameInput& in);
    std::function<void(std::string_view line)> on_log;  // "<frame> <what> <details>"
    // The log's failures alone, "<what> <details>": what the user of a
    // window should hear of (a write that failed, a file refused, a
    // transfer that failed), not the routine lines.
    std::function<void(std::string_view line)> on_failure;
    static bool is_failure(std::string_view what);
    // On (the default): a programming fault the runtime finds, such as a
    // write through an instance that change() replaced, throws
    // std::logic_error from run_frame. Off: it is logged as "fault".
    void set_fault_checks(bool on) { fault_checks_ = on; }

    // --- state
    long frame() const { return frame_; }
    SharedState& global() { return global_; }
    const RoomDef& room() const { return *rooms_[room_index_]; }
    const std::string& room_name() const { return room().name; }
    double room_width() const { return room().width; }
    double room_height() const { return room().height; }
    int room_speed() const { return room().speed; }

    // --- rooms: a change is a request that takes effect at the end of
    // the frame; the rest of the requesting event, and of the frame, runs.
    // The first request of a frame is the one taken; later ones are dropped.
    void goto_room(std::string_view name);
    void goto_next_room();

    // --- instances
    Instance* create(const Kind& kind, double x, double y);
    template <class T> T* create(double x, double y) { return static_cast<T*>(create(kind_of<T>(), x, y)); }
    void destroy(Instance* inst);  // runs its destroy event
    // Runs the old kind's destroy and the new kind's create at once;
    // position and common values are kept. Returns the new instance, which
    // is the one to use from then on: the old object is discarded, and a
    // write through it later in the same event (this->y, alarm[0], ...)
    // is a fault, reported at the end of the frame (see set_fault_checks).
    Instance* change(Instance* inst, const Kind& to);
    bool exists(const Kind& kind) const;
    template <class T> bool exists() const { return exists(kind_of<T>()); }
    int count(const Kind& kind) const;  // active instances
    Instance* find(const Kind& kind) const;  // first active instance
    template <class T> T* find() const { return static_cast<T*>(find(kind_of<T>())); }
    void with_all(const Kind& kind, const std::function<void(Instance&)>& fn);  // active ones
    template <class T> void with_all(const std::function<void(T&)>& fn) {
        with_all(kind_of<T>(), [&](Instance& i) { fn(static_cast<T&>(i)); });
    }
    // Every instance of the room that is alive, active or not, in creation order.
    std::vector<Instance*> instances() const;

    // --- activation
    void deactivate(Instance* inst);
    void activate(Instance* inst);
    // inside: instances whose box overlaps the region; else those outside it.
    void deactivate_region(double l, double t, double w, double h, bool inside, const Instance* except = nullptr);
    void activate_region(double l, double t, double w, double h, bool inside);

    // --- overlap: `self` placed at (px, py) against any active instance of `kind`.
    bool place_meeting(const Instance& self, double px, double py, const Kind& kind) const;
    template <class T> bool place_meeting(const Instance& self, double px, double py) const {
        return place_meeting(self, px, py, kind_of<T>());
    }

    // --- view
    ViewRect& view() { return view_; }
    void set_view_follow(const Kind* kind) { follow_ = kind; }
    const Kind* view_follow() const { return follow_; }

    // --- input of this frame
    const TouchState& touch() const { return touch_; }
    double touch_room_x() const;
    double touch_room_y() const;

    // --- drawing: one draw state for the whole run
    DrawState& draw_state() { return draw_; }
    void draw_set_alpha(double a) { draw_.alpha = a; }
    void draw_set_colour(Colour c) { draw_.colour = c; }
    void draw_set_font(int f) { draw_.font = f; }
    void draw_set_halign(HAlign h) { draw_.halign = h; }
    void draw_set_valign(VAlign v) { draw_.valign = v; }
    void draw_text(double x, double y, std::string_view text) { draw_text_ext_transformed(x, y, text, -1, -1, 1, 1); }
    void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
        draw_text_ext_transformed(x, y, text, sep, w, 1, 1);
    }
    void draw_text_transformed(double x, double y, std::string_view text, double xs, double ys) {
        draw_text_ext_transformed(x, y, text, -1, -1, xs, ys);
    }
    void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w, double xs,
                                   double ys);
    // Uses the current draw alpha.
    void draw_sprite(int sprite, int frame, double x, double y) { draw_sprite_ext(sprite, frame, x, y, 1, 1, draw_.alpha); }
    void draw_sprite_ext(int sprite, int frame, double x, double y, double xs, double ys, double alpha);
    void draw_self(const Instance& inst);  // with the instance's own image alpha
    void draw_rect(double x, double y, double w, double h, Colour c, double alpha);
    const DrawList& draw_list() const { return list_; }

    // --- services
    Audio& audio() { return *services_.audio; }
    Http& http() { return *services_.http; }
    Ads& ads() { return *services_.ads; }
    Device& device() { return *services_.device; }
    Storage& storage() { return *services_.storage; }
    const Settings& settings() const { return services_.settings; }
    Services& services() { return services_; }  // a service may be missing in tests

    // --- random numbers
    void randomize();  // seeds from a source that differs between runs (or the fixed seed)
    void set_fixed_seed(std::optional<uint64_t> seed) { fixed_seed_ = seed; }

    double random(double n);  // [0, n)
    template <class T> const T& choose(const T& a, const T& b) { return coin() ? a : b; }
    bool coin();

    // --- EventSink
    void post(AsyncEvent ev) override;
    void log(std::string_view what, std::string_view details) override;

private:
    void request_room(size_t index);
    void enter_room(size_t index);
    void leave_room();
    void run_covered_frame(const FrameInput& in);
    bool take_key(const KeyEvent& k, bool covered);
    void deliver_async();
    void run_alarms();
    void update_view();
    void draw_frame();
    void sweep();
    void check_replaced();
    template <class F> void each_active(F&& fn);
    bool dispatch_ok(const Instance* i) const { return i->alive_ && i->active_; }

    Services services_;
    SharedState global_;
    std::vector<std::unique_ptr<RoomDef>> rooms_;
    size_t room_index_ = 0;
    std::optional<size_t> pending_;
    bool started_ = false;
    long frame_ = 0;
    int next_id_ = 100000;
    std::vector<std::unique_ptr<Instance>> instances_;  // creation order
    std::vector<std::unique_ptr<Instance>> graveyard_;  // freed at the end of the frame
    // Objects that change() replaced this frame, with their common values then.
    std::vector<std::pair<const Instance*, std::unique_ptr<Instance>>> replaced_;
    bool fault_checks_ = true;
    std::vector<AsyncEvent> async_;
    ViewRect view_;
    const Kind* follow_ = nullptr;
    TouchState touch_;
    bool finger_was_down_ = false;  // the device's finger, whoever took it
    bool held_off_ = false;         // a finger held since a cover: not the game's
    double gui_x_ = 0, gui_y_ = 0;
    std::vector<KeyEvent> keys_;
    std::vector<Key> keys_held_off_;  // pressed under a cover: not the game's
    DrawState draw_;
    DrawList list_;
    size_t game_items_ = 0;  // the list's items drawn by the game, before the ads' overlay
    std::mt19937_64 rng_;
    std::optional<uint64_t> fixed_seed_;
};

} // namespace lirik
