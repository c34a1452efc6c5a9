#include "catalogue/obj_read.h"

#include "catalogue/catalogue_files.h"
#include "platform/storage.h"
#include "shell/shared_values.h"

namespace lirik::catalogue {

namespace {

// Lyric texts and timing links change their default after this slot.
constexpr int kDefaultSplit = 200;

struct FileRule {
    std::string_view file;
    std::string_view name;    // the shared value or family, also the key word; one value when slots is 0
    int slots;
    std::string_view low_default, high_default;  // up to kDefaultSplit, and after it
    bool numbers;                                // read as numbers, default 0
};

constexpr FileRule kRules[] = {
    {kTitleFile, shared::judul_n.prefix, shared::kOnlineSongs, shared::kNotReleased, shared::kNotReleased, false},
    {kLinkFile, shared::link_n.prefix, shared::kOnlineSongs, "link", "link", false},
    {kTextFile, shared::tex_n.prefix, shared::kOnlineSongs, "link", "tex", false},
    {kAlgoFile, shared::algo_n.prefix, shared::kOnlineSongs, "link", "algo", false},
    {kInfoFile, shared::info, 0, "", "", false},
    {kUnlockFile, shared::bukavideo_n.prefix, shared::kVideoSlots, "", "", true},
};

void read_file(Storage& storage, SharedState& g, const FileRule& r) {
    Ini ini(storage, r.file);
    if (r.slots == 0) {
        g.set(r.name, ini.read_string(kSection, key_of(r.name), r.low_default));
        return;
    }
    std::string name(r.name);
    const size_t stem = name.size();
    std::string key = key_of(r.name);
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
