#include "sim/script.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/gui.h"
#include "platform/sdl/shot.h"
#include "platform/storage.h"
#include "platform/terminal_text.h"
#include "sim/driver.h"

namespace lirik::sim {

namespace {

// Thrown for a malformed script line. The message carries no line number; run puts it in front
// where it catches this.
struct BadScript {
    std::string message;
};

// The most frames one command may run: a day at the room speed.
constexpr long kMaxFrames = 24L * 60 * 60 * kRoomSpeed;
// A bad word is echoed this far at most.
constexpr size_t kShownChars = 40;

// A word as an error echoes it: cut short, with what cannot be seen escaped.
std::string shown(std::string_view word) {
    return "'" + terminal_text(word.substr(0, kShownChars)) + (word.size() > kShownChars ? "...'" : "'");
}

double number(const std::string& s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word has to be used up, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", which the isfinite test turns away.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw BadScript{"not a number: " + shown(s)};
    return v;
}

// A point the finger can touch: on the display.
double coordinate(const std::string& s, double size, const char* axis) {
    double v = number(s);
    // Both edges count as on the display: with a size of 850, 0 and 850 pass and 850.5 does not.
    if (v < 0 || v > size)
        throw BadScript{std::string(axis) + " outside the display (0 to " + format_real(size) + "): " + shown(s)};
    return v;
}

long whole(const std::string& s) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0)
        throw BadScript{"not a whole number: " + shown(s)};
    return v;
}

long frame_count(const std::string& s) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsed here only to give an oversized count its own message, including one too large for a
    // long. Other words go on to whole(), which parses again and refuses what is malformed or
    // negative.
    if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && r.ptr == s.data() + s.size() && v > kMaxFrames))
        throw BadScript{"more frames than " + std::to_string(kMaxFrames) + " (a day): " + shown(s)};
    return whole(s);
}

// The lines of a script, ended by LF, CR LF or CR alike, without a leading byte order mark.
class Lines {
public:
    explicit Lines(std::istream& in) : in_(in) {
        char bom[3] = {};
        in_.read(bom, 3);
        // gcount() tells how many bytes really came, so a script shorter than three bytes is kept
        // whole. Bytes that are not the mark stay in ahead_ and are handed out before the rest of
        // the stream.
        ahead_.assign(bom, static_cast<size_t>(in_.gcount()));
        in_.clear(in_.rdstate() & ~std::ios::failbit);
        if (ahead_ == "\xEF\xBB\xBF") ahead_.clear();
    }
    bool next(std::string& line) {
        line.clear();
        int c = get();
        // Only an end met before any character means there are no more lines. An empty line
        // returns true with empty text, and a last line without a line end is still delivered.
        if (c == kEnd) return false;
        for (; c != kEnd; c = get()) {
            if (c == '\n') break;
            if (c == '\r') {
                // The LF of a CR LF pair is taken together with its CR; left behind, it would
                // count as an extra empty line and shift the line numbers in error messages.
                if (peek() == '\n') get();
                break;
            }
            line += static_cast<char>(c);
        }
        return true;
    }

private:
    static constexpr int kEnd = std::char_traits<char>::eof();
    int get() {
        // The cast keeps byte 0xFF at 255; as a negative char it could be mistaken for kEnd.
        if (at_ < ahead_.size()) return static_cast<unsigned char>(ahead_[at_++]);
        return in_.get();
    }
    int peek() {
        if (at_ < ahead_.size()) return static_cast<unsigned char>(ahead_[at_]);
        return in_.peek();
    }
    std::istream& in_;
    std::string ahead_;  // the first bytes, read to look for the mark
    size_t at_ = 0;
};

void need(const std::vector<std::string>& w, size_t n, const char* usage) {
    if (w.size() != n) throw BadScript{std::string("usage: ") + usage};
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream is(line);
    // Splits on any run of white space, so the number of spaces between words is lost.
    for (std::string s; is >> s;) w.push_back(s);
    return w;
}

// A value as print shows it: a text quoted, with what would act on the
// terminal (an escape sequence in a downloaded title) escaped.
std::string quoted(const Value& v) {
    if (v.is_real()) return format_real(v.real());
    return "\"" + terminal_text(v.text(), '"') + "\"";
}

using Words = std::vector<std::string>;

// The transfers into one local file, counted as the log reports them.
struct Transfers {
    long requested = 0, ended = 0;  // ended: done or failed
    long waited = 0;                // requested when the last `until http` of the file returned
};

// What a command works on while a script runs.
struct Context {
    Game& game;
    Driver& input;
    std::ostream& out;
    std::ostream& err;
    int line;
    std::map<std::string, Transfers>& transfers;  // by local file
};

// Why an `until` may never end: the app stands still under a full-screen
// ad until it is closed (its transfers too are delivered only then).
std::string cover_note(Game& game) {
    // The ads service may be absent, so it is tested before ads() is used.
    if (!game.services().ads || !game.ads().covers_screen()) return {};
    return ": a full-screen ad covers the screen since frame " + std::to_string(game.frame()) +
           " (close it with `ad skip` or `ad watch`)";
}

// The longest wait for a transfer: an hour of real time.
constexpr long kMaxTransferSeconds = 60L * 60;

// A script command: its name, its usage, how many words it takes (the name
// counted; 0 when it checks its own), and what it does. It returns false
// when the road failed, with the reason on err.
struct Command {
    const char* name;
    const char* usage;
    size_t words;
    // A plain function pointer: the table's lambdas capture nothing and get all they work on
    // through the Context.
    bool (*run)(Context&, const Words&);
};

const std::pair<const char*, Key> kKeys[] = {{"back", Key::Back}, {"k", Key::K}, {"down", Key::Down}};

const Command kCommands[] = {
    {"frames", "frames N", 2,
     [](Context& c, const Words& w) {
         c.input.frames(frame_count(w[1]));
         return true;
     }},
    {"press", "press X Y", 3,
     [](Context& c, const Words& w) {
         c.input.press(coordinate(w[1], kGuiWidth, "x"), coordinate(w[2], kGuiHeight, "y"));
         return true;
     }},
    {"move", "move X Y", 3,
     [](Context& c, const Words& w) {
         c.input.move(coordinate(w[1], kGuiWidth, "x"), coordinate(w[2], kGuiHeight, "y"));
         return true;
     }},
    {"tap", "tap X Y", 3,
     [](Context& c, const Words& w) {
         c.input.tap(coordinate(w[1], kGuiWidth, "x"), coordinate(w[2], kGuiHeight, "y"));
         return true;
     }},
    {"release", "release", 1,
     [](Context& c, const Words&) {
         c.input.release();
         return true;
     }},
    {"key", "key back|k|down", 2,
     [](Context& c, const Words& w) {
         for (const auto& [name, key] : kKeys)
             if (w[1] == name) {
                 c.input.key(key);
                 return true;
             }
         throw BadScript{"unknown key " + shown(w[1]) + " (back, k, down)"};
     }},
    {"network", "network up|down", 2,
     [](Context& c, const Words& w) {
         // Checked first because the comparison below would take any other word for "down".
         if (w[1] != "up" && w[1] != "down") throw BadScript{"usage: network up|down"};
         c.game.http().set_network_override(w[1] == "up");
         return true;
     }},
    {"ad", "ad watch|skip", 2,
     [](Context& c, const Words& w) {
         if (w[1] == "watch") c.game.ads().watch();
         else if (w[1] == "skip") c.game.ads().skip();
         else throw BadScript{"usage: ad watch|skip"};
         return true;
     }},
    {"print", "print NAME...", 0,
     [](Context& c, const Words& w) {
         if (w.size() < 2) throw BadScript{"usage: print NAME..."};
         const SharedState& g = c.game.global();
         for (size_t i = 1; i < w.size(); ++i)
             c.out << terminal_text(w[i]) << "=" << (g.has(w[i]) ? quoted(g.get(w[i])) : "unset") << "\n";
         return true;
     }},
    {"state", "state", 1,
     [](Context& c, const Words&) {
         c.out << state_line(c.game) << "\n";
         return true;
     }},
    {"until", "until room NAME [max N] | until http FILE [seconds S]", 0,
     [](Context& c, const Words& w) {
         if (w.size() >= 3 && w[1] == "http") {
             // A loopback transfer takes real time, however many frames that is.
             size_t end = w.size();
             long seconds = 60;
             if (end >= 5 && w[end - 2] == "seconds") {
                 seconds = static_cast<long>(number(w[end - 1]));
                 if (seconds < 1 || seconds > kMaxTransferSeconds || seconds != number(w[end - 1]))
                     throw BadScript{"seconds from 1 to " + std::to_string(kMaxTransferSeconds) + ": " + shown(w[end - 1])};
                 end -= 2;
             }
             std::string file = w[2];
             for (size_t i = 3; i < end; ++i) file += " " + w[i];
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
             // What the previous wait for this file saw has ended; a new
             // request since then, a retry say, is waited for to its end.
             Transfers& t = c.transfers[file];
             while (!(t.requested > t.waited && t.ended == t.requested)) {
                 if (std::chrono::steady_clock::now() > deadline) {
                     c.err << "line " << c.line << ": transfer of " << terminal_text(file) << " not ended after "
                           << seconds << " s (frame " << c.game.frame() << ")" << cover_note(c.game) << "\n";
                     return false;
                 }
                 c.input.frame();
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             }
             t.waited = t.requested;
             return true;
         }
         if (!(w.size() == 3 || (w.size() == 5 && w[3] == "max")) || w[1] != "room")
             throw BadScript{"usage: until room NAME [max N] | until http FILE [seconds S]"};
         long max = w.size() == 5 ? frame_count(w[4]) : 20000;
         for (long n = 0; c.game.room_name() != w[2]; ++n) {
             if (n >= max) {
                 c.err << "line " << c.line << ": room " << terminal_text(w[2]) << " not reached after " << max
                       << " frames (still in " << c.game.room_name() << ")" << cover_note(c.game) << "\n";
                 return false;
             }
             c.input.frame();
         }
         return true;
     }},
    {"shot", "shot FILE", 2,
     [](Context& c, const Words& w) {
         if (write_shot(c.game.draw_list(), w[1])) return true;
         c.err << "line " << c.line << ": cannot write " << terminal_text(w[1]) << "\n";
         return false;
     }},
};

} // namespace

std::string state_line(Game& game) {
    std::ostringstream os;
    os << "state frame=" << game.frame() << " room=" << game.room_name() << " view=" << format_real(game.view().x)
       << "," << format_real(game.view().y) << " alpha=" << format_real(game.draw_state().alpha)
       << " volume=" << format_real(game.services().audio ? game.audio().master_volume() : 1.0);
    // The map orders kinds by name, so the line does not depend on the order in which instances
    // were created.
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
    // Sorted by name for the same reason; being stable, the sort keeps voices of one sound in the
    // order the audio gave them.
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
    std::map<std::string, Transfers> transfers;
    game.on_log = [&](std::string_view line) {
        out << line << "\n";
        const std::string_view what = line.substr(line.find(' ') + 1);
        // A request: "http get <url> -> <file>".
        if (what.starts_with("http get ")) {
            if (size_t arrow = what.rfind(" -> "); arrow != std::string_view::npos)
                ++transfers[std::string(what.substr(arrow + 4))].requested;
        }
        for (std::string_view ended : {"http done ", "http failed "}) {
            if (!what.starts_with(ended)) continue;
            // A failure goes on with its link and reason: "<file> (<url>): <reason>".
            std::string_view file = what.substr(ended.size());
            ++transfers[std::string(file.substr(0, file.find(" (")))].ended;
        }
    };
    rooms(game);
    Driver d(game);
    game.start();

    std::string line;
    int lineno = 0;
    Lines lines(script);
    while (lines.next(line)) {
        ++lineno;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        Words w = words(line);
        if (w.empty()) continue;
        try {
            const Command* cmd = nullptr;
            for (const Command& c : kCommands)
                if (w[0] == c.name) cmd = &c;
            if (!cmd) throw BadScript{"unknown command " + shown(w[0])};
            if (cmd->words != 0) need(w, cmd->words, cmd->usage);
            Context ctx{game, d, out, err, lineno, transfers};
            if (!cmd->run(ctx, w)) return 1;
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
            if (!v) return usage("--seed needs a whole number");
            auto r = std::from_chars(v->data(), v->data() + v->size(), s);
            if (r.ec != std::errc() || r.ptr != v->data() + v->size())
                return usage("--seed needs a whole number, not " + shown(*v));
            opt.seed = s;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage("unknown option " + shown(a));
        } else if (!file) {
            file = a;
        } else {
            return usage("one script at most");
        }
    }
    namespace fs = std::filesystem;
    if (opt.storage.empty()) opt.storage = fs::temp_directory_path() / "lirik-sim-storage";
    // What a run cannot do without is checked before it starts, not found missing on the way.
    if (std::string why = Storage::folder_problem(opt.storage); !why.empty()) return usage(terminal_text(why));
    std::error_code ec;
    if (opt.settings && (!fs::is_regular_file(*opt.settings, ec) || !std::ifstream(*opt.settings)))
        return usage("cannot read the settings file " + terminal_text(opt.settings->string()));
    if (!file || *file == "-") return run(std::cin, std::cout, std::cerr, opt, services, rooms);
    if (!fs::is_regular_file(*file, ec)) return usage("not a regular file: " + terminal_text(*file));
    std::ifstream in(*file, std::ios::binary);
    if (!in) return usage("cannot read " + terminal_text(*file));
    return run(in, std::cout, std::cerr, opt, services, rooms);
}

} // namespace lirik::sim
