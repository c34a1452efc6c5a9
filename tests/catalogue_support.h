#pragma once
// The catalogue's tests: a game on the headless services over a temporary
// storage folder, with settings whose catalogue links point at a loopback
// server of the test's own; and the built sample catalogue served there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/services.h"
#include "catalogue/catalogue_files.h"
#include "loopback_server.h"
#include "platform/game.h"
#include "platform/storage.h"

namespace lirik {
// Readable failures: texts quoted, reals as numbers.
inline void PrintTo(const Value& v, std::ostream* os) { *os << (v.is_text() ? "\"" + v.text() + "\"" : v.to_string()); }
} // namespace lirik

namespace catalogue_test {

namespace fs = std::filesystem;
using namespace lirik;
using lirik::testing::LoopbackServer;
using lirik::testing::Route;
using lirik::testing::url_path;

inline fs::path sample_dir() { return fs::path(LIRIK_BIN_DIR) / "catalogue"; }

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The address the sample's own links start with: the default settings' host.
inline std::string sample_host() {
    std::string link = Settings::defaults().link_judul;
    return link.substr(0, link.rfind('/') + 1);
}

// Serves every file of the built sample at its remote name; the links in
// its INI files name this server instead of the default port.
inline void serve_sample(LoopbackServer& server) {
    const std::string from = sample_host(), to = server.url("/");
    for (const auto& e : fs::directory_iterator(sample_dir())) {
        std::string name = e.path().filename().string(), body = read_file(e.path());
        if (e.path().extension() == ".ini")
            for (size_t at = 0; (at = body.find(from, at)) != std::string::npos; at += to.size())
                body.replace(at, from.size(), to);
        server.set_route(url_path(name), Route{200, body});
    }
}

// An INI text of section "global" from key, value pairs.
inline std::string ini_text(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string s = "[global]\n";
    for (const auto& [k, v] : keys) s += k + "=\"" + v + "\"\n";
    return s;
}

// A game over one test room holding the given kinds, on a storage folder
// of its own, with catalogue links to `server`.
struct CatalogueGame {
    fs::path dir;
    fs::path storage_dir;
    std::unique_ptr<Game> game;
    std::vector<std::string> log;

    explicit CatalogueGame(const LoopbackServer* server = nullptr) {
        std::string tmpl = (fs::temp_directory_path() / "lirik-catalogue-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        storage_dir = dir / "storage";
        fs::create_directories(storage_dir);
        const fs::path settings = dir / "settings.ini";
        if (server) {
            auto link = [&](std::string_view remote) { return server->url(url_path(remote) + "?dl=1"); };
            write_file(settings, "[settings]\nlink_judul=\"" + link("global judul.ini") + "\"\nlink_link=\"" +
                                          link("global link.ini") + "\"\nlink_text=\"" + link("global text.ini") +
                                          "\"\nlink_algoritma=\"" + link("global link algoritma.ini") +
                                          "\"\nlink_info=\"" + link("info.ini") + "\"\n");
        } else {
            write_file(settings, "");
        }
        game = std::make_unique<Game>(app::headless_services(storage_dir, settings));
        game->set_fixed_seed(7);
        game->on_log = [this](std::string_view line) { log.emplace_back(line); };
        game->http().set_network_override(false);
    }
    ~CatalogueGame() {
        game.reset();  // ends the downloads before their folder goes
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    CatalogueGame(const CatalogueGame&) = delete;
    CatalogueGame& operator=(const CatalogueGame&) = delete;

    void start(std::vector<Placement> placements) {
        RoomDef r;
        r.name = "test_room";
        r.instances = std::move(placements);
        game->add_room(std::move(r));
        game->start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->run_frame(FrameInput{});
    }
    // Runs frames, letting downloads progress between them, until `done`
    // holds; false when it does not within 30 seconds of real time, however
    // many frames that takes on a loaded machine.
    bool until(const std::function<bool()>& done) {
        if (lirik::testing::run_in_real_time(done, [this] { frames(1); })) return true;
        ADD_FAILURE() << "still waiting at frame " << game->frame();
        return false;
    }

    Storage& storage() { return game->storage(); }
    SharedState& global() { return game->global(); }
    fs::path file(std::string_view name) { return storage().path_of(name); }
    bool exists(std::string_view name) { return storage().exists(name); }
    int count_prefix(std::string_view prefix) const {
        int n = 0;
        for (const std::string& l : log) {
            size_t sp = l.find(' ');
            n += l.compare(sp + 1, prefix.size(), prefix) == 0;
        }
        return n;
    }
    int requests() const { return count_prefix("http get "); }
    int finished() const { return count_prefix("http done ") + count_prefix("http failed "); }
    // Every file of the storage folder, temporary ones included.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(storage_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// What happens to the files of a folder, as the kernel reports it: opens,
// deletions and renames, by file name.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool ok() const { return fd_ >= 0; }

    struct Seen {
        uint32_t mask;
        std::string name;
    };
    // Everything reported since the last call.
    std::vector<Seen> take() {
        std::vector<Seen> out;
        alignas(inotify_event) char buf[1 << 16];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                out.push_back({e->mask, e->len ? std::string(e->name) : std::string()});
                p += sizeof(inotify_event) + e->len;
            }
        return out;
    }
    // How often `name` was reported with any of `mask`, since the last call.
    int count(uint32_t mask, std::string_view name) {
        int n = 0;
        for (const Seen& s : take()) n += (s.mask & mask) && s.name == name;
        return n;
    }

private:
    int fd_;
};

} // namespace catalogue_test
