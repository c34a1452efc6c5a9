#include "platform/game.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/fonts.h"
#include "platform/sprite.h"
#include "platform/storage.h"
#include "platform/terminal_text.h"

namespace lirik {

Game::Game(Services services) : services_(std::move(services)) {
    if (services_.audio) services_.audio->set_sink(this);
    if (services_.http) services_.http->set_sink(this);
    if (services_.ads) services_.ads->set_sink(this);
    if (services_.storage) services_.storage->set_sink(this);
    randomize();
}

Game::~Game() = default;

void Game::add_room(RoomDef room) { rooms_.push_back(std::make_unique<RoomDef>(std::move(room))); }

void Game::start() {
    if (rooms_.empty()) throw std::logic_error("no rooms");
    started_ = true;
    enter_room(0);
}

void Game::goto_room(std::string_view name) {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i]->name == name) {
            request_room(i);
            return;
        }
    throw std::logic_error("no room named " + std::string(name));
}

void Game::goto_next_room() {
    if (room_index_ + 1 < rooms_.size()) request_room(room_index_ + 1);
}

// Two ways out asked for in one frame (Back's fade and the natural end's
// timer) leave by the first; the later request is dropped.
void Game::request_room(size_t index) {
    if (!pending_) pending_ = index;
}

void Game::leave_room() {
    // Instances end with their room; they run no destroy event.
    for (auto& i : instances_) {
        i->alive_ = false;
        graveyard_.push_back(std::move(i));
    }
    instances_.clear();
}

void Game::enter_room(size_t index) {
    room_index_ = index;
    const RoomDef& r = *rooms_[index];
    view_ = r.view;
    follow_ = r.follow;
    list_.background = r.background;
    log("room", r.name);
    for (const Placement& p : r.instances) {
        Instance* inst = create(*p.kind, p.x, p.y);
        if (p.creation_code && inst->alive_) p.creation_code(*inst);
    }
    if (r.setup) r.setup(*this);
}

Instance* Game::create(const Kind& kind, double x, double y) {
    std::unique_ptr<Instance> up = kind.make();
    Instance* inst = up.get();
    inst->kind_ = &kind;
    inst->game_ = this;
    inst->id_ = next_id_++;
    inst->x = inst->xstart = x;
    inst->y = inst->ystart = y;
    instances_.push_back(std::move(up));
    if (!kind.log_as.empty()) log(kind.log_as, kind.name);
    inst->on_create();
    return inst;
}

void Game::destroy(Instance* inst) {
    if (!inst || !inst->alive_) return;
    inst->alive_ = false;
    inst->on_destroy();
}

Instance* Game::change(Instance* inst, const Kind& to) {
    if (!inst || !inst->alive_) return inst;
    inst->on_destroy();
    std::unique_ptr<Instance> up = to.make();
    Instance* n = up.get();
    n->kind_ = &to;
    n->game_ = this;
    n->id_ = inst->id_;
    n->active_ = inst->active_;
    n->copy_common(*inst);
    n->take_values(*inst);
    // The old object stays allocated until the end of the frame, since the
    // event that asked for the change may still be running on it.
    for (auto& slot : instances_)
        if (slot.get() == inst) {
            inst->alive_ = false;
            graveyard_.push_back(std::move(slot));
            slot = std::move(up);
            break;
        }
    // What the old object holds now; a write through it after this is a
    // fault, found at the end of the frame.
    auto held = std::make_unique<Instance>();
    held->copy_common(*inst);
    replaced_.push_back({inst, std::move(held)});
    if (!to.log_as.empty()) log(to.log_as, to.name);
    n->on_create();
    return n;
}

void Game::check_replaced() {
    std::string fault;
    for (const auto& [old, held] : replaced_)
        if (fault.empty() && !old->same_common(*held))
            fault = "an instance of " + old->kind().name + " was written to after change() replaced it";
    replaced_.clear();
    if (fault.empty()) return;
    if (fault_checks_) {
        graveyard_.clear();
        throw std::logic_error(fault);
    }
    log("fault", fault);
}

bool Game::exists(const Kind& kind) const { return find(kind) != nullptr; }

int Game::count(const Kind& kind) const {
    int n = 0;
    for (auto& i : instances_)
        if (i->kind_ == &kind && dispatch_ok(i.get())) ++n;
    return n;
}

Instance* Game::find(const Kind& kind) const {
    for (auto& i : instances_)
        if (i->kind_ == &kind && dispatch_ok(i.get())) return i.get();
    return nullptr;
}

void Game::with_all(const Kind& kind, const std::function<void(Instance&)>& fn) {
    std::vector<Instance*> targets;
    for (auto& i : instances_)
        if (i->kind_ == &kind && dispatch_ok(i.get())) targets.push_back(i.get());
    for (Instance* i : targets)
        if (dispatch_ok(i)) fn(*i);
}

std::vector<Instance*> Game::instances() const {
    std::vector<Instance*> out;
    for (auto& i : instances_)
        if (i->alive_) out.push_back(i.get());
    return out;
}

void Game::deactivate(Instance* inst) {
    if (inst) inst->active_ = false;
}
void Game::activate(Instance* inst) {
    if (inst) inst->active_ = true;
}

namespace {
bool overlaps(const Instance::Box& a, double l, double t, double r, double b) {
    return a.l <= r && a.r >= l && a.t <= b && a.b >= t;
}
bool boxes_meet(const Instance::Box& a, const Instance::Box& b) {
    // Sprite boxes cover [l, r) by [t, b): edges that only touch do not meet.
    return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
}
} // namespace

void Game::deactivate_region(double l, double t, double w, double h, bool inside, const Instance* except) {
    for (auto& i : instances_) {
        if (!i->alive_ || !i->active_ || i.get() == except) continue;
        bool in = overlaps(i->box(), l, t, l + w, t + h);
        if (in == inside) i->active_ = false;
    }
}

void Game::activate_region(double l, double t, double w, double h, bool inside) {
    for (auto& i : instances_) {
        if (!i->alive_ || i->active_) continue;
        bool in = overlaps(i->box(), l, t, l + w, t + h);
        if (in == inside) i->active_ = true;
    }
}

bool Game::place_meeting(const Instance& self, double px, double py, const Kind& kind) const {
    Instance::Box me = self.box_at(px, py);
    for (auto& i : instances_) {
        if (i.get() == &self || i->kind_ != &kind || !dispatch_ok(i.get())) continue;
        if (boxes_meet(me, i->box())) return true;
    }
    return false;
}

double Game::touch_room_x() const { return view_.x + gui_x_ * view_.w / kGuiWidth; }
double Game::touch_room_y() const { return view_.y + gui_y_ * view_.h / kGuiHeight; }

// Runs fn over the instances active when the phase began, skipping any
// that were destroyed or deactivated on the way.
template <class F>
void Game::each_active(F&& fn) {
    std::vector<Instance*> snap;
    snap.reserve(instances_.size());
    for (auto& i : instances_)
        if (dispatch_ok(i.get())) snap.push_back(i.get());
    for (Instance* i : snap)
        if (dispatch_ok(i)) fn(*i);
}

void Game::post(AsyncEvent ev) { async_.push_back(std::move(ev)); }

// Kinds of log line that report a failure: the ones whose last word says
// so ("ini refused", "http failed", ...), and these.
bool Game::is_failure(std::string_view what) {
    static constexpr std::string_view kFailureKinds[] = {"fault", "storage"};
    static constexpr std::string_view kFailureWords[] = {" failed", " refused"};
    for (std::string_view k : kFailureKinds)
        if (what == k) return true;
    for (std::string_view w : kFailureWords)
        if (what.ends_with(w)) return true;
    return false;
}

void Game::log(std::string_view what, std::string_view details) {
    // Whatever a line carries from outside (a link, a title, a reason)
    // reaches the terminal escaped.
    std::string tail(what);
    if (!details.empty()) tail += " " + std::string(details);
    tail = terminal_text(tail);
    if (on_failure && is_failure(what)) on_failure(tail);
    if (on_log) on_log(std::to_string(frame_ == 0 ? 1 : frame_) + " " + tail);
}

void Game::deliver_async() {
    std::vector<AsyncEvent> events;
    events.swap(async_);
    for (const AsyncEvent& ev : events)
        each_active([&](Instance& i) {
            if (ev.type == AsyncEvent::Type::Http)
                i.on_http(ev);
            else
                i.on_ads(ev);
        });
}

void Game::run_alarms() {
    // An alarm that an alarm event of this phase sets, on its own instance
    // or another, starts counting in the next frame: a chain of alarms keeps
    // its full periods, and instance order does not matter. So every
    // instance's alarms are taken as they stood when the phase began.
    struct Armed {
        Instance* inst;
        std::array<int, kAlarmCount> alarm;
    };
    std::vector<Armed> armed;
    armed.reserve(instances_.size());
    for (auto& i : instances_)
        if (dispatch_ok(i.get())) armed.push_back({i.get(), i->alarm});
    for (const Armed& a : armed) {
        Instance& i = *a.inst;
        for (int n = 0; n < kAlarmCount; ++n) {
            if (!dispatch_ok(&i)) break;
            if (a.alarm[n] > 0 && i.alarm[n] == a.alarm[n] && --i.alarm[n] == 0) {
                i.alarm[n] = -1;
                i.on_alarm(n);
            }
        }
    }
}

void Game::update_view() {
    if (!follow_) return;
    Instance* f = find(*follow_);
    if (!f) return;
    // The followed instance stands at the middle of the view, which stays
    // inside the room; so the view moves exactly as far as the instance.
    double vx = std::clamp(f->x - view_.w / 2, 0.0, std::max(0.0, room_width() - view_.w));
    double vy = std::clamp(f->y - view_.h / 2, 0.0, std::max(0.0, room_height() - view_.h));
    view_.x = vx;
    view_.y = vy;
}

void Game::draw_frame() {
    list_.clear();
    list_.view = view_;
    std::vector<Instance*> order;
    for (auto& i : instances_)
        if (dispatch_ok(i.get())) order.push_back(i.get());
    // Greater depth is drawn first, so lower depths stand in front.
    std::stable_sort(order.begin(), order.end(), [](Instance* a, Instance* b) { return a->depth > b->depth; });
    for (Instance* i : order)
        if (dispatch_ok(i)) i->on_draw();
    game_items_ = list_.items.size();
    if (services_.ads && services_.device)
        services_.ads->draw(list_, services_.device->display_width(), services_.device->display_height());
}

void Game::sweep() {
    std::erase_if(instances_, [&](std::unique_ptr<Instance>& i) {
        if (i->alive_) return false;
        graveyard_.push_back(std::move(i));
        return true;
    });
    check_replaced();
    graveyard_.clear();
}

// A key pressed under a cover is the ad's; its release, whenever it
// comes, is not the game's either (the song room acts on releases). Once
// released the key is no longer held off, under the cover or after it, so
// its next press is the game's as if the cover had never seen the key.
bool Game::take_key(const KeyEvent& k, bool covered) {
    auto held = std::find(keys_held_off_.begin(), keys_held_off_.end(), k.key);
    if (!k.pressed && held != keys_held_off_.end()) {
        keys_held_off_.erase(held);
        return false;
    }
    if (covered) {
        if (k.pressed && held == keys_held_off_.end()) keys_held_off_.push_back(k.key);
        return false;
    }
    return held == keys_held_off_.end();
}

// A full-screen ad is a screen of its own in front of the game, as on a
// phone: the game is paused behind it. Its frame counter, alarms, steps,
// input and events all wait (what arrives meanwhile is delivered in the
// first frame after the close), while the ad's own clock runs on and the
// window shows the game's last frame under the ad's panel.
void Game::run_covered_frame(const FrameInput& in) {
    for (const KeyEvent& k : in.keys) {
        // Back closes the ad as its close button does.
        if (k.pressed && k.key == Key::Back && services_.ads->covers_screen()) services_.ads->skip();
        take_key(k, true);
    }
    // Transfers are still taken as they end, so that their events queue
    // beside the ad's in the order they came; none is delivered yet.
    if (services_.http) services_.http->poll();
    services_.ads->begin_frame();
    list_.items.resize(game_items_);
    if (services_.device)
        services_.ads->draw(list_, services_.device->display_width(), services_.device->display_height());
}

void Game::run_frame(const FrameInput& in) {
    if (!started_) start();

    // Input of this frame. A full-screen ad takes the touch for itself: a
    // touch it covers ends without a release (a release would tap whatever
    // lies under the finger), and a finger still held when it goes away
    // counts only once it has lifted and pressed anew.
    const bool was_down = touch_.down;
    const bool covered = services_.ads && services_.ads->covers_screen();
    const bool finger = in.touch_down;
    if (covered) {
        services_.ads->touch(finger && !finger_was_down_, !finger && finger_was_down_, in.raw_x, in.raw_y);
        held_off_ = finger;
    } else if (!finger) {
        held_off_ = false;
    }
    finger_was_down_ = finger;
    const bool down = finger && !held_off_;
    touch_.pressed = down && !was_down;
    touch_.released = was_down && !finger && !covered;
    touch_.down = down;
    if (covered) return run_covered_frame(in);
    ++frame_;
    // The position is the finger's while it is down and where it lifted.
    if (down || touch_.released) {
        touch_.raw_x = in.raw_x;
        touch_.raw_y = in.raw_y;
        gui_x_ = in.gui_x;
        gui_y_ = in.gui_y;
    }
    keys_.clear();
    for (const KeyEvent& k : in.keys)
        if (take_key(k, false)) keys_.push_back(k);

    // 1. Asynchronous events that arrived since the last frame.
    if (services_.http) services_.http->poll();
    if (services_.ads) services_.ads->begin_frame();
    deliver_async();
    // 2. Alarms.
    run_alarms();
    // 3. Keys.
    for (const KeyEvent& k : keys_)
        each_active([&](Instance& i) {
            if (k.pressed)
                i.on_key_press(k.key);
            else
                i.on_key_release(k.key);
        });
    // 4. Touch.
    if (touch_.pressed || touch_.released) {
        double rx = touch_room_x(), ry = touch_room_y();
        each_active([&](Instance& i) {
            if (touch_.pressed) {
                i.on_press_anywhere();
                if (!dispatch_ok(&i)) return;
            }
            auto b = i.box();
            bool over = i.sprite_index >= 0 && rx >= b.l && rx < b.r && ry >= b.t && ry < b.b;
            if (!over) return;
            if (touch_.pressed) i.on_press();
            if (touch_.released && dispatch_ok(&i)) i.on_release();
        });
    }
    // 5. Begin step, step, then motion.
    each_active([](Instance& i) { i.on_begin_step(); });
    each_active([](Instance& i) { i.on_step(); });
    each_active([](Instance& i) { i.x += i.hspeed; });
    // 6. End step.
    each_active([](Instance& i) { i.on_end_step(); });
    // 7. Draw, through the view as it stands after the frame's moves.
    update_view();
    draw_frame();
    if (services_.audio) services_.audio->end_frame();

    // A requested room change takes effect now, at the end of the frame.
    while (pending_) {
        size_t next = *pending_;
        pending_.reset();
        leave_room();
        enter_room(next);
    }
    sweep();
}

// --- drawing

void Game::draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w, double xs,
                                     double ys) {
    double a = std::clamp(draw_.alpha, 0.0, 1.0);
    for (PlacedLine& l : place_text(draw_.font, text, x, y, sep, w, xs, ys, draw_.halign, draw_.valign)) {
        if (l.text.empty()) continue;
        DrawItem it = DrawItem::line(l.x, l.y, std::move(l.text), draw_.font, draw_.colour, a);
        it.xscale = xs;
        it.yscale = ys;
        list_.items.push_back(std::move(it));
    }
}

void Game::draw_sprite_ext(int sprite, int frame, double x, double y, double xs, double ys, double alpha) {
    if (sprite < 0) return;
    const SpriteDef& s = Sprites::get(sprite);
    int f = s.frames > 0 ? frame % s.frames : 0;
    list_.items.push_back(DrawItem::sprite(sprite, f < 0 ? f + s.frames : f, x, y, xs, ys, std::clamp(alpha, 0.0, 1.0)));
}

void Game::draw_self(const Instance& inst) {
    draw_sprite_ext(inst.sprite_index, static_cast<int>(inst.image_index), inst.x, inst.y, inst.image_xscale,
                    inst.image_yscale, inst.image_alpha);
}

void Game::draw_rect(double x, double y, double w, double h, Colour c, double alpha) {
    list_.items.push_back(DrawItem::rect(x, y, w, h, c, std::clamp(alpha, 0.0, 1.0)));
}

// --- random numbers

void Game::randomize() {
    if (fixed_seed_) {
        rng_.seed(*fixed_seed_);
        return;
    }
    std::random_device rd;
    uint64_t s = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_.seed(s);
}

double Game::random(double n) { return std::uniform_real_distribution<double>(0.0, n)(rng_); }
bool Game::coin() { return std::bernoulli_distribution(0.5)(rng_); }

} // namespace lirik
