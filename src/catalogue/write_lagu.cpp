/*
 * Creating the object does all the work at once: a table of templates is walked in order, and each
 * file gets keys 1 to 100 in one section, all holding that template's placeholder.
 */
#include "catalogue/write_lagu.h"

#include "catalogue/catalogue_files.h"
#include "platform/storage.h"

namespace lirik::catalogue {

namespace {

constexpr int kTemplateKeys = 100;

struct Template {
    std::string_view file, section;
    std::string_view key_prefix;  // followed by the number 1 to 100
    std::string_view value;
};

// In the order written.
constexpr Template kTemplates[] = {
    {"read judul.ini", "judul", "judul", "kamu"},
    {"read link.ini", "link", "link", "link"},
    {"read lirik.ini", "lirik", "lirik", "lirik"},
    {kLinkFile, kSection, "global.link", "link"},
};

} // namespace

void WriteLagu::on_create() {
    for (const Template& t : kTemplates) {
        Ini ini(game().storage(), t.file);
        // The prefix "judul" gives the keys judul1 to judul100.
        for (int n = 1; n <= kTemplateKeys; ++n)
            ini.write_string(t.section, std::string(t.key_prefix) + std::to_string(n), t.value);
        ini.close();
    }
}

} // namespace lirik::catalogue
