#include "catalogue/obj_read.h"

#include "catalogue/catalogue_files.h"
#include "platform/storage.h"

namespace lirik::catalogue {

namespace {

// Lyric texts and timing links change their default after this slot.
constexpr int kDefaultSplit = 200;

struct FileRule {
    std::string_view file;
    std::string_view family;  // key word and shared value; a single value when slots is 0
    int slots;
    std::string_view low_default, high_default;  // up to kDefaultSplit, and after it
    bool numbers;                                // read as numbers, default 0
};

constexpr FileRule kRules[] = {
    {kTitleFile, kTitle, kSongSlots, kReleaseMarker, kReleaseMarker, false},
    {kLinkFile, kLink, kSongSlots, "link", "link", false},
    {kTextFile, kText, kSongSlots, "link", "tex", false},
    {kAlgoFile, kAlgo, kSongSlots, "link", "algo", false},
    {kInfoFile, kInfo, 0, "", "", false},
    {kUnlockFile, kUnlock, kVideoSlots, "", "", true},
};

void read_file(Storage& storage, SharedState& g, const FileRule& r) {
    Ini ini(storage, r.file);
    if (r.slots == 0) {
        g.set(r.family, ini.read_string(kSection, key_of(r.family), r.low_default));
        return;
    }
    std::string name(r.family);
    const size_t stem = name.size();
    std::string key = key_of(r.family);
    const size_t key_stem = key.size();
    for (int n = 1; n <= r.slots; ++n) {
        std::string num = std::to_string(n);
        name.resize(stem);
        name += num;
        key.resize(key_stem);
        key += num;
        if (r.numbers)
            g.set(name, ini.read_real(kSection, key, 0));
        else
            g.set(name, ini.read_string(kSection, key, n <= kDefaultSplit ? r.low_default : r.high_default));
    }
}

} // namespace

void read_pass(Storage& storage, SharedState& global) {
    for (const FileRule& r : kRules) read_file(storage, global, r);
}

void ObjRead::on_create() {
    // Also at once: the menu's rows are built right after this and would
    // otherwise run their first tests on the start values.
    read_pass(game().storage(), global());
    alarm[0] = kReadPeriod;
}

void ObjRead::on_alarm(int n) {
    if (n != 0) return;
    read_pass(game().storage(), global());
    alarm[0] = kReadPeriod;
}

} // namespace lirik::catalogue
