#include "catalogue/obj_download_algo.h"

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

// Read when the incoming title file or its first key is missing.
constexpr std::string_view kNoTitle = "link";

} // namespace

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
    if (!cleared_)
        for (const Pair& p : kSwap) game().storage().remove(p.incoming);
    cleared_ = true;
    Http& http = game().http();
    http.get_file(file_judul, kSwap[0].incoming, HttpKind::Ini);
    http.get_file(file_algoritma, kSwap[1].incoming, HttpKind::Ini);
    http.get_file(file_link, kSwap[2].incoming, HttpKind::Ini);
    http.get_file(file_text, kSwap[3].incoming, HttpKind::Ini);
    // Not validated: live as soon as it arrives.
    http.get_file(file_info, kInfoFile, HttpKind::Ini);
}

void ObjDownloadAlgo::on_step() {
    Storage& storage = game().storage();
    // Parsed again only when it changed: a large refused file lying there
    // costs its parse once, not every frame.
    global().set(shared::tesjaringan,
                 storage.read_ini(kSwap[0].incoming)->read_string(kSection, key_of(shared::judul_n, 1), kNoTitle));
    const Value& title = global().get(shared::tesjaringan);
    // Exact, case included: only a genuine catalogue carries the check title.
    bool genuine = title.is_text() && title.text() == game().settings().check_title;
    // A companion that holds no catalogue text (an error page, say) would
    // replace every value with its default: it holds the swap as a missing one does.
    auto holds_catalogue = [&](const Pair& p) { return storage.read_ini(p.incoming)->has_keys(kSection); };
    if (genuine && holds_catalogue(kSwap[1]) && holds_catalogue(kSwap[2]) && holds_catalogue(kSwap[3])) {
        // One rename each, over the live file: it is never missing, for a
        // moment or after a kill, and a failed rename leaves it as it was.
        for (const Pair& p : kSwap) storage.rename(p.incoming, p.live);
    }
    if (catalogue_reachable() && bisadownload == 0) {
        request_catalogue();
        bisadownload = 1;
    }
}

} // namespace lirik::catalogue
