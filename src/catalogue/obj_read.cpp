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

// Every value that a file fills, as read from it.
template <class Out>
void read_values(const Ini& ini, const FileRule& r, Out& out) {
    out.clear();
    if (r.slots == 0) {
        out.push_back({std::string(r.name), ini.read_string(kSection, key_of(r.name), r.low_default)});
        return;
    }
    out.reserve(r.slots);
    std::string key = key_of(r.name);
    const size_t key_stem = key.size();
    for (int n = 1; n <= r.slots; ++n) {
        std::string num = std::to_string(n);
        key.resize(key_stem);
        key += num;
        std::string name = std::string(r.name) + num;
        if (r.numbers)
            out.push_back({std::move(name), ini.read_real(kSection, key, 0)});
        else
            out.push_back(
                {std::move(name), ini.read_string(kSection, key, n <= kDefaultSplit ? r.low_default : r.high_default)});
    }
}

} // namespace

void ReadPass::run(Storage& storage, SharedState& global) {
    static_assert(std::size(kRules) == kFiles);
    for (size_t i = 0; i < kFiles; ++i) {
        FileValues& f = files_[i];
        std::shared_ptr<const Ini> ini = storage.read_ini(kRules[i].file);
        if (ini != f.from) {
            read_values(*ini, kRules[i], f.values);
            f.from = std::move(ini);
        }
        // Written whether or not the file changed: other code's values last
        // only until the next pass. One that still holds this pass's last
        // write is left alone (a long text is not copied twice a second).
        for (Read& r : f.values) global.refresh(r.name, r.value, r.mark);
    }
}

void read_pass(Storage& storage, SharedState& global) { ReadPass().run(storage, global); }

void ObjRead::on_create() {
    // Also at once: the menu's rows are built right after this and would
    // otherwise run their first tests on the start values.
    pass_.run(game().storage(), global());
    alarm[0] = kReadPeriod;
}

void ObjRead::on_alarm(int n) {
    if (n != 0) return;
    pass_.run(game().storage(), global());
    alarm[0] = kReadPeriod;
}

} // namespace lirik::catalogue
