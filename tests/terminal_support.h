#pragma once
// What the tests of printed lines share: whether a line holds a byte that
// would act on a terminal, and storage folders that cannot be used.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage.h"

namespace lirik::testing {

// A C0 control, DEL, a C1 control (as a lone byte or in UTF-8), or a byte
// that no UTF-8 lead byte comes before: what a terminal may act on.
inline bool acts_on_terminal(std::string_view line) {
    size_t follow = 0;  // continuation bytes still due
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) {
            if (follow == 0) return true;
            --follow;
            continue;
        }
        if (follow != 0 || c < 0x20 || c == 0x7f || c == 0xC0 || c == 0xC1 || c >= 0xF5) return true;
        if (c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) return true;
        follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    }
    return follow != 0;
}

// A folder of the test's own, removed with it, for storage folders that
// cannot be used: a file where the folder should be, a path under a file,
// /proc, and a read-only folder where permissions stop a write (they do
// not stop root).
struct UnusableFolders {
    struct Folder {
        std::string name;
        std::filesystem::path path;
        std::string said;  // the start of what is said of it
    };

    UnusableFolders() {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "lirik-unusable-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::ofstream(dir / "plain") << "x";
        auto cannot = [](const char* what, const fs::path& p) {
            return "cannot " + std::string(what) + " the storage folder " + p.string() + ": ";
        };
        folders = {
            {"a file", dir / "plain", cannot("create", dir / "plain")},
            {"under a file", dir / "plain" / "sub", cannot("create", dir / "plain" / "sub")},
            {"under /proc", "/proc/self/lirik", cannot("create", "/proc/self/lirik")},
            {"in /proc", "/proc/self", cannot("write in", "/proc/self")},
        };
        const fs::path ro = dir / "read-only";
        fs::create_directories(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        Storage::TempFile probe = Storage::create_temporary(ro, "probe", "tmp");
        if (probe.fd < 0) {
            folders.push_back({"read-only", ro, cannot("write in", ro)});
        } else {
            ::close(probe.fd);
            fs::remove(probe.path);
        }
    }
    ~UnusableFolders() {
        std::error_code ec;
        std::filesystem::permissions(dir / "read-only", std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    UnusableFolders(const UnusableFolders&) = delete;
    UnusableFolders& operator=(const UnusableFolders&) = delete;

    std::filesystem::path dir;
    std::vector<Folder> folders;
};

} // namespace lirik::testing
