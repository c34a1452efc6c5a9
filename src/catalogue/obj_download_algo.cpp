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
    if (game().http().network_connected()) request_catalogue();
    bisadownload = 0;
}

// Completed downloads replace their files whole; a failed one leaves none.
void ObjDownloadAlgo::request_catalogue() {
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
    {
        Ini incoming(storage, kSwap[0].incoming);
        global().set(shared::tesjaringan, incoming.read_string(kSection, key_of(shared::judul_n, 1), kNoTitle));
    }
    const Value& title = global().get(shared::tesjaringan);
    // Exact, case included: only a genuine catalogue carries the check title.
    bool genuine = title.is_text() && title.text() == game().settings().check_title;
    if (genuine && storage.exists(kSwap[1].incoming) && storage.exists(kSwap[2].incoming) &&
        storage.exists(kSwap[3].incoming)) {
        for (const Pair& p : kSwap) {
            storage.remove(p.live);
            storage.rename(p.incoming, p.live);
        }
    }
    if (game().http().network_connected() && bisadownload == 0) {
        request_catalogue();
        bisadownload = 1;
    }
}

} // namespace lirik::catalogue
