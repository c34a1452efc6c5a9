#include "sim/script.h"

#include <charconv>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/sdl/shot.h"

namespace lirik::sim {

namespace {

struct BadScript {
    std::string message;
};

double number(const std::string& s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw BadScript{"not a number: '" + s + "'"};
    return v;
}

long whole(const std::string& s) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0)
        throw BadScript{"not a whole number: '" + s + "'"};
    return v;
}

void need(const std::vector<std::string>& w, size_t n, const char* usage) {
    if (w.size() != n) throw BadScript{std::string("usage: ") + usage};
}

class Driver {
public:
    Driver(Game& g) : game_(g) {}

    void frames(long n) {
        for (long i = 0; i < n; ++i) one();
    }

    void one() {
        FrameInput in;
        in.touch_down = down_;
        in.raw_x = in.gui_x = x_;
        in.raw_y = in.gui_y = y_;
        if (!keys_.empty()) {
            in.keys = std::move(keys_.front());
            keys_.pop_front();
        }
        game_.run_frame(in);
    }

    void press(double x, double y) {
        down_ = true;
        x_ = x;
        y_ = y;
    }
    void move(double x, double y) {
        x_ = x;
        y_ = y;
    }
    void release() { down_ = false; }

    void key(Key k) {
        // Pressed in the next frame, released in the one after.
        while (keys_.size() < 2) keys_.emplace_back();
        keys_[0].push_back({k, true});
        keys_[1].push_back({k, false});
    }

private:
    Game& game_;
    bool down_ = false;
    double x_ = 0, y_ = 0;
    std::deque<std::vector<KeyEvent>> keys_;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream is(line);
    for (std::string s; is >> s;) w.push_back(s);
    return w;
}

std::string quoted(const Value& v) {
    if (v.is_real()) return format_real(v.real());
    std::string out = "\"";
    for (char c : v.text()) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string state_line(Game& game) {
    std::ostringstream os;
    os << "state frame=" << game.frame() << " room=" << game.room_name() << " view=" << format_real(game.view().x)
       << "," << format_real(game.view().y) << " alpha=" << format_real(game.draw_state().alpha)
       << " volume=" << format_real(game.services().audio ? game.audio().master_volume() : 1.0);
    std::map<std::string, int> kinds;
    for (Instance* i : game.instances()) ++kinds[i->kind().name];
    os << " kinds=";
    if (kinds.empty()) os << "-";
    bool first = true;
    for (auto& [name, n] : kinds) {
        os << (first ? "" : ",") << name << ":" << n;
        first = false;
    }
    std::vector<Audio::VoiceInfo> voices;
    if (game.services().audio) voices = game.audio().voices();
    std::stable_sort(voices.begin(), voices.end(), [](auto& a, auto& b) { return a.name < b.name; });
    os << " sounds=";
    if (voices.empty()) os << "-";
    first = true;
    for (auto& v : voices) {
        os << (first ? "" : ",") << v.name << "@" << format_real(v.position) << ":" << (v.paused ? "paused" : "playing");
        first = false;
    }
    return os.str();
}

int run(std::istream& script, std::ostream& out, std::ostream& err, const Options& opt, const ServicesFactory& services,
        const RoomsFactory& rooms) {
    Game game(services(opt));
    game.set_fixed_seed(opt.seed);
    game.randomize();
    game.on_log = [&](std::string_view line) { out << line << "\n"; };
    rooms(game);
    Driver d(game);
    game.start();

    std::string line;
    int lineno = 0;
    while (std::getline(script, line)) {
        ++lineno;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        try {
            const std::string& c = w[0];
            if (c == "frames") {
                need(w, 2, "frames N");
                d.frames(whole(w[1]));
            } else if (c == "press" || c == "move" || c == "tap") {
                need(w, 3, (c + " X Y").c_str());
                double x = number(w[1]), y = number(w[2]);
                if (c == "press") d.press(x, y);
                if (c == "move") d.move(x, y);
                if (c == "tap") {
                    d.press(x, y);
                    d.frames(1);
                    d.release();
                    d.frames(1);
                }
            } else if (c == "release") {
                need(w, 1, "release");
                d.release();
            } else if (c == "key") {
                need(w, 2, "key back|k|down");
                if (w[1] == "back") d.key(Key::Back);
                else if (w[1] == "k") d.key(Key::K);
                else if (w[1] == "down") d.key(Key::Down);
                else throw BadScript{"unknown key '" + w[1] + "' (back, k, down)"};
            } else if (c == "network") {
                need(w, 2, "network up|down");
                if (w[1] != "up" && w[1] != "down") throw BadScript{"usage: network up|down"};
                game.http().set_network_override(w[1] == "up");
            } else if (c == "ad") {
                need(w, 2, "ad watch|skip");
                if (w[1] == "watch") game.ads().watch();
                else if (w[1] == "skip") game.ads().skip();
                else throw BadScript{"usage: ad watch|skip"};
            } else if (c == "print") {
                if (w.size() < 2) throw BadScript{"usage: print NAME..."};
                for (size_t i = 1; i < w.size(); ++i)
                    out << w[i] << "=" << (game.global().has(w[i]) ? quoted(game.global().get(w[i])) : "unset") << "\n";
            } else if (c == "state") {
                need(w, 1, "state");
                out << state_line(game) << "\n";
            } else if (c == "until") {
                if (!(w.size() == 3 || (w.size() == 5 && w[3] == "max")) || w[1] != "room")
                    throw BadScript{"usage: until room NAME [max N]"};
                long max = w.size() == 5 ? whole(w[4]) : 20000;
                long n = 0;
                while (game.room_name() != w[2]) {
                    if (n++ >= max) {
                        err << "line " << lineno << ": room " << w[2] << " not reached after " << max
                            << " frames (still in " << game.room_name() << ")\n";
                        return 1;
                    }
                    d.one();
                }
            } else if (c == "shot") {
                need(w, 2, "shot FILE");
                if (!write_shot(game.draw_list(), w[1])) {
                    err << "line " << lineno << ": cannot write " << w[1] << "\n";
                    return 1;
                }
            } else {
                throw BadScript{"unknown command '" + c + "'"};
            }
        } catch (const BadScript& b) {
            err << "line " << lineno << ": " << b.message << "\n";
            return 2;
        }
    }
    return 0;
}

int main(int argc, char** argv, const ServicesFactory& services, const RoomsFactory& rooms) {
    Options opt;
    std::optional<std::string> file;
    auto usage = [&](const std::string& why) {
        std::cerr << "lirik-sim: " << why << "\nusage: lirik-sim [--storage DIR] [--settings FILE] [--seed N] [SCRIPT]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--storage") {
            auto v = value();
            if (!v) return usage("--storage needs a folder");
            opt.storage = *v;
        } else if (a == "--settings") {
            auto v = value();
            if (!v) return usage("--settings needs a file");
            opt.settings = *v;
        } else if (a == "--seed") {
            auto v = value();
            uint64_t s = 0;
            if (!v || std::from_chars(v->data(), v->data() + v->size(), s).ec != std::errc())
                return usage("--seed needs a whole number");
            opt.seed = s;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage("unknown option " + a);
        } else if (!file) {
            file = a;
        } else {
            return usage("one script at most");
        }
    }
    if (opt.storage.empty()) opt.storage = std::filesystem::temp_directory_path() / "lirik-sim-storage";
    std::error_code ec;
    std::filesystem::create_directories(opt.storage, ec);
    if (!file || *file == "-") return run(std::cin, std::cout, std::cerr, opt, services, rooms);
    std::ifstream in(*file);
    if (!in) return usage("cannot read " + *file);
    return run(in, std::cout, std::cerr, opt, services, rooms);
}

} // namespace lirik::sim
