#pragma once
// Object kinds and their instances. Each kind is a C++ class deriving
// from Instance and overriding the events it has; its own fields are
// plain members.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/async_event.h"
#include "platform/input.h"

namespace lirik {

class Game;
class Instance;
class SharedState;

struct Kind {
    std::string name;
    std::function<std::unique_ptr<Instance>()> make;
    std::string log_as;  // when set, lirik-sim logs "<log_as> <name>" at each creation
    int index = 0;       // registration order
};

class Kinds {
public:
    // Registers a kind; a name registered twice keeps its first kind.
    static const Kind& add(std::string name, std::function<std::unique_ptr<Instance>()> make,
                           std::string log_as = {});
    static const Kind* find(std::string_view name);
};

// The kind of a class with a static kName (and optionally kLogAs).
template <class T>
const Kind& kind_of() {
    static const Kind& k = []() -> const Kind& {
        std::string log_as;
        if constexpr (requires { T::kLogAs; }) log_as = T::kLogAs;
        return Kinds::add(T::kName, [] { return std::unique_ptr<Instance>(new T()); }, log_as);
    }();
    return k;
}

inline constexpr int kAlarmCount = 12;

class Instance {
public:
    virtual ~Instance() = default;

    // Events. Defaults do nothing, but for draw, which draws the
    // instance's sprite when it has one and is visible.
    virtual void on_create() {}
    virtual void on_destroy() {}
    // Before every instance's step: for what all steps of the frame read,
    // whatever the instance order (the view the menu's drag moves).
    virtual void on_begin_step() {}
    virtual void on_step() {}
    virtual void on_end_step() {}
    virtual void on_draw();
    virtual void on_alarm(int /*n*/) {}
    virtual void on_key_press(Key) {}
    virtual void on_key_release(Key) {}
    virtual void on_press_anywhere() {}
    virtual void on_press() {}    // touch went down over the instance
    virtual void on_release() {}  // touch went up over the instance
    virtual void on_http(const AsyncEvent&) {}
    virtual void on_ads(const AsyncEvent&) {}

    // When an instance is changed into another kind, the new object gets
    // the common values; a kind may also take its own fields from the old
    // one here (called before the new create event).
    virtual void take_values(const Instance& /*from*/) {}

    const Kind& kind() const { return *kind_; }
    bool is(const Kind& k) const { return kind_ == &k; }
    template <class T> bool is() const { return kind_ == &kind_of<T>(); }
    Game& game() const { return *game_; }
    SharedState& global() const;
    int id() const { return id_; }
    bool active() const { return active_; }
    bool alive() const { return alive_; }

    // Common values, kept by a change of kind.
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;
    int sprite_index = -1;
    double image_index = 0;
    double image_xscale = 1, image_yscale = 1;
    double image_alpha = 1;
    double depth = 0;
    bool visible = true;
    double hspeed = 0;
    std::array<int, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // Bounding box of the sprite placed at (px, py); an instance without
    // a sprite is a point.
    struct Box {
        double l, t, r, b;
    };
    Box box_at(double px, double py) const;
    Box box() const { return box_at(x, y); }

private:
    friend class Game;
    const Kind* kind_ = nullptr;
    Game* game_ = nullptr;
    int id_ = 0;
    bool active_ = true;
    bool alive_ = true;
    void copy_common(const Instance& o);
    bool same_common(const Instance& o) const;
};

} // namespace lirik
