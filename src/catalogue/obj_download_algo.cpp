#include "catalogue/obj_download_algo.h"

#include <fstream>

#include "catalogue/catalogue_files.h"
#include "platform/storage.h"
#include "shell/shared_values.h"

namespace lirik::catalogue {

namespace {

// An incoming file and the live file it replaces.
struct Pair {
    std::string_view incoming, live;
};

// In the order of the swap; the title file is the one validated.
constexpr Pair kSwap[] = {
    {"global judul99.ini", kTitleFile},
    {"global link algoritma99.ini", kAlgoFile},
    {"global link99.ini", kLinkFile},
    {"global text99.ini", kTextFile},
};
// Taken on its own, once it holds a key: an error page in its place would
// blank the waiting screens' info text.
constexpr Pair kInfo = {"info99.ini", kInfoFile};

// Lies in the folder from before the swap's first rename until after its
// last: a start that finds it knows that a stop (a kill, a crash, a power
// cut) fell between them.
constexpr std::string_view kSwapMarker = "catalogue swap.ini";

// Stored whole (a temporary file renamed into place) and on the disk
// before the first rename is made.
void mark_swap(Storage& storage) {
    Ini marker(storage, kSwapMarker);
    marker.write_string(kSection, key_of("swap"), "under way");
    marker.close();
}

// Read when the incoming title file or its first key is missing.
constexpr std::string_view kNoTitle = "link";

// A text from the network as a log line shows it: cut short and quoted
// (the log escapes what would act on the terminal).
std::string shown_text(std::string_view text) {
    constexpr size_t kShown = 60;  // characters
    std::string out = "\"";
    size_t shown = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool continues = (c & 0xC0) == 0x80;  // within a UTF-8 character
        if (shown == kShown && !continues) {
            out += "...";
            break;
        }
        shown += !continues;
        out += ch;
    }
    return out + "\"";
}

// Why a file that gives the reader nothing of section "global" does so,
// as far as its first bytes tell.
std::string holds_nothing(Storage& storage, std::string_view file, const Ini& ini) {
    if (!ini.refusal().empty()) return "holds " + ini.refusal();
    std::ifstream in(storage.path_of(file), std::ios::binary);
    if (!in) return "cannot be read";
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.empty()) return "is empty";
    size_t text = head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    text = head.find_first_not_of(" \t\r\n", text);
    if (text != std::string::npos && head[text] == '<') return "is an HTML page, not INI text";
    if (head.find('\0') != std::string::npos) return "holds NUL bytes, not INI text";
    return "holds no key in section \"global\"";
}

} // namespace

// The incoming files that lie there are those of the swap cut short: only
// this object's swap brings files to those names between frames, and the
// run that made it is gone. The marker goes in any case, so it never
// vouches for files that arrive later.
void ObjDownloadAlgo::finish_cut_swap(Game& game) {
    Storage& storage = game.storage();
    if (!storage.exists(kSwapMarker)) return;
    std::string moved;
    for (const Pair& p : kSwap)
        if (storage.exists(p.incoming) && storage.rename(p.incoming, p.live))
            moved += (moved.empty() ? "" : ", ") + std::string(p.live);
    storage.remove(kSwapMarker);
    game.log("catalogue swap", "cut short by a stop, finished at the start: " +
                                   (moved.empty() ? std::string("nothing was left to move in") : "moved in " + moved));
}

void ObjDownloadAlgo::on_create() {
    const Settings& s = game().settings();
    file_judul = s.link_judul;
    file_algoritma = s.link_algoritma;
    file_link = s.link_link;
    file_text = s.link_text;
    file_info = s.link_info;
    if (catalogue_reachable()) request_catalogue();
    bisadownload = 0;
}

// The network counts as connected for the catalogue when any of its
// links can be fetched: a catalogue served on this machine needs none.
bool ObjDownloadAlgo::catalogue_reachable() const {
    const Http& http = game().http();
    for (const std::string* link : {&file_judul, &file_algoritma, &file_link, &file_text, &file_info})
        if (http.network_connected(*link)) return true;
    return false;
}

// Completed downloads replace their files whole; a failed one leaves none.
void ObjDownloadAlgo::request_catalogue() {
    // Incoming files of an earlier visit (a late second set, a refused
    // title file) would be swapped in beside this visit's: only what this
    // visit's requests bring counts. Not at the repeat request, whose
    // first set may already lie there.
    if (!cleared_) {
        for (const Pair& p : kSwap) game().storage().remove(p.incoming);
        game().storage().remove(kInfo.incoming);
    }
    cleared_ = true;
    Http& http = game().http();
    http.get_file(file_judul, kSwap[0].incoming, HttpKind::Ini);
    http.get_file(file_algoritma, kSwap[1].incoming, HttpKind::Ini);
    http.get_file(file_link, kSwap[2].incoming, HttpKind::Ini);
    http.get_file(file_text, kSwap[3].incoming, HttpKind::Ini);
    http.get_file(file_info, kInfo.incoming, HttpKind::Ini);
}

void ObjDownloadAlgo::on_step() {
    Storage& storage = game().storage();
    const std::string title_key = key_of(shared::judul_n, 1);
    // Parsed again only when it changed: a large refused file lying there
    // costs its parse once, not every frame.
    const std::shared_ptr<const Ini> titles = storage.read_ini_if_present(kSwap[0].incoming);
    global().set(shared::tesjaringan, titles ? titles->read_string(kSection, title_key, kNoTitle) : std::string(kNoTitle));
    const Value& title = global().get(shared::tesjaringan);
    const std::string& check = game().settings().check_title;
    // Logged once for each file that arrives (the same parse comes back
    // while the file is unchanged): the storage, which outlives the room,
    // remembers what was told.
    auto log_refusal = [&](std::string_view file, const std::string& why) {
        game().log("catalogue refused", std::string(file) + ": " + why);
    };
    // Exact, case included: only a genuine catalogue carries the check title.
    if (title.is_text() && title.text() == check) {
        bool held = false;
        for (size_t i = 1; i < std::size(kSwap); ++i) {
            std::shared_ptr<const Ini> ini = storage.read_ini_if_present(kSwap[i].incoming);
            // A companion that holds no catalogue text (an error page, say)
            // would replace every value with its default: it holds the swap
            // as a missing one, still on its way, does.
            if (ini && ini->has_keys(kSection)) continue;
            held = true;
            if (ini && storage.first_notice(kSwap[i].incoming, ini))
                log_refusal(kSwap[i].incoming,
                            holds_nothing(storage, kSwap[i].incoming, *ini) + "; the swap waits for another");
        }
        // One rename each, over the live file: it is never missing, for a
        // moment or after a kill, and a failed rename leaves it as it was.
        // A stop between them would leave a mixed live set: the marker has
        // the next start finish the swap.
        if (!held) {
            mark_swap(storage);
            for (const Pair& p : kSwap) storage.rename(p.incoming, p.live);
            storage.remove(kSwapMarker);
        }
    } else if (titles && storage.first_notice(kSwap[0].incoming, titles)) {
        log_refusal(kSwap[0].incoming,
                    !titles->has_keys(kSection)          ? holds_nothing(storage, kSwap[0].incoming, *titles)
                    : !titles->has(kSection, title_key) ? "has no title 1 (key " + title_key + ")"
                                                        : "title 1 is " + shown_text(title.to_string()) +
                                                              ", not the check title " + shown_text(check));
    }
    if (std::shared_ptr<const Ini> info = storage.read_ini_if_present(kInfo.incoming)) {
        if (info->has_keys(kSection))
            storage.rename(kInfo.incoming, kInfo.live);
        else if (storage.first_notice(kInfo.incoming, info))
            log_refusal(kInfo.incoming, holds_nothing(storage, kInfo.incoming, *info) + "; the live " +
                                            std::string(kInfo.live) + " stays");
    }
    if (catalogue_reachable() && bisadownload == 0) {
        request_catalogue();
        bisadownload = 1;
    }
}

} // namespace lirik::catalogue
