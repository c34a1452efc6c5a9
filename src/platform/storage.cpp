/*
 * Keeps named files in one folder and reads and writes INI files there. Storage checks a name
 * before making a path of it, and caches parsed files with a stamp, so a file is parsed again only
 * when its stamp differs. An Ini loads its file at construction, takes changes in memory and
 * stores them once, in close() or its destructor, through a temporary file renamed over the old
 * one. It does not store over a file it could not read whole. Temporary names carry the pid of
 * their process, by which a later start finds those left behind.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/async_event.h"
#include "platform/value.h"

namespace fs = std::filesystem;

namespace lirik {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The result is a view into s and lives no longer than the text behind it.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\f\v\r";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// key="value" and key=value read the same; a value that opens a quote
// and never closes it keeps the rest of the line.
std::string_view unquote(std::string_view v) {
    if (v.empty() || v.front() != '"') return v;
    // The last quote closes the value, so quotes inside need no escape: "a"b" reads as a"b, and
    // what follows the last quote is dropped. serialise() relies on this when it writes values
    // unescaped.
    size_t last = v.rfind('"');
    if (last == 0) return v.substr(1);
    return v.substr(1, last - 1);
}

// A value is one line on disk.
std::string one_line(std::string_view v) {
    std::string s(v);
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

fs::path home_folder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

} // namespace

fs::path user_folder(const char* xdg_var, std::string_view home_fallback) {
    if (const char* x = std::getenv(xdg_var); x && *x) {
        fs::path p(x);
        // A relative value is ignored: it would move the folder with the directory the app is
        // started from.
        if (p.is_absolute()) return p / "lirik";
    }
    return home_folder() / fs::path(home_fallback) / "lirik";
}

// ---------------------------------------------------------------- Storage

Storage::Storage(fs::path folder) : folder_(std::move(folder)), problem_(folder_problem(folder_)) {
    std::error_code ec;
    // ready_ asks only whether the folder is there; problem_ is also set when no file can be
    // created in it, so both can hold at once.
    ready_ = fs::is_directory(folder_, ec);
    if (ready_) remove_stale_temporaries();
}

std::string Storage::folder_problem(const fs::path& folder) {
    std::error_code made, ec;
    fs::create_directories(folder, made);
    // Success is judged by whether a directory is there now; the error of the creation only words
    // the message.
    if (!fs::is_directory(folder, ec))
        return "cannot create the storage folder " + folder.string() + ": " +
               (made ? made.message() : ec ? ec.message() : "something else is there");
    // Creating a real file also finds a read-only mount, which permission bits would not show.
    TempFile probe = create_temporary(folder, "storage", "tmp");
    if (probe.fd < 0) return "cannot write in the storage folder " + folder.string() + ": " + probe.error;
    ::close(probe.fd);
    fs::remove(probe.path, ec);
    return {};
}

fs::path Storage::default_folder() { return user_folder("XDG_DATA_HOME", ".local/share"); }

std::string Storage::name_problem(std::string_view name) {
    if (name.empty()) return "empty file name";
    // A leading dot also keeps the app's names apart from our temporary files.
    if (name.front() == '.') return "file name begins with '.'";
    // The length is given because a view made from the bare literal would end at the NUL and not
    // search for it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return "file name holds '/', '\\' or NUL";
    if (name.size() > kMaxName)
        return "file name longer than " + std::to_string(kMaxName) + " bytes (" + std::to_string(name.size()) + ")";
    return {};
}

// Empty for a name that valid_name() refuses, so callers must test the path before they use it.
fs::path Storage::path_of(std::string_view name) const {
    if (!valid_name(name)) return {};
    return folder_ / fs::path(std::string(name));
}

bool Storage::exists(std::string_view name) const {
    fs::path p = path_of(name);
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec);
}

bool Storage::remove(std::string_view name) {
    fs::path p = path_of(name);
    std::error_code ec;
    bool removed = !p.empty() && fs::remove(p, ec);
    if (removed) read_.erase(std::string(name));  // its parse is kept no longer
    return removed;
}

bool Storage::rename(std::string_view from, std::string_view to) {
    fs::path a = path_of(from), b = path_of(to);
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    fs::rename(a, b, ec);
    // With a known folder problem the failure is not logged, since problem_ already holds the
    // cause.
    if (ec && sink_ && problem_.empty())
        sink_->log("storage failed", one_line(from) + " -> " + one_line(to) + ": " + ec.message());
    if (!ec) {
        // Neither name holds what was parsed under it: drop both parses now
        // rather than keep them until the name is read again.
        read_.erase(std::string(from));
        read_.erase(std::string(to));
    }
    return !ec;
}

// Storing through close() puts a new inode under the name, and an edit that restores size and
// modification time still moves the change time, so the stamp differs in both cases.
FileStamp Storage::stamp(std::string_view name) const {
    fs::path p = path_of(name);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return {};
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true,
            static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            ns(st.st_mtim),
            ns(st.st_ctim)};
}

std::shared_ptr<const Ini> Storage::read_ini(std::string_view name) {
    // A refused name is not cached. The caller still gets an Ini, not null; it is empty because
    // there is no file to load.
    if (!valid_name(name)) return std::make_shared<const Ini>(*this, name);
    // Stamped before reading: a change while it is read shows at the next call.
    return read_ini(name, stamp(name));
}

// Null when the file is absent or its name refused, where read_ini() gives an empty Ini. One stamp
// serves both the test and the cache.
std::shared_ptr<const Ini> Storage::read_ini_if_present(std::string_view name) {
    FileStamp now = stamp(name);
    if (!now.exists) {
        read_.erase(std::string(name));
        return nullptr;
    }
    return read_ini(name, now);
}

std::shared_ptr<const Ini> Storage::read_ini(std::string_view name, const FileStamp& now) {
    auto [it, fresh] = read_.try_emplace(std::string(name));
    // Callers that hold the former parse keep it unchanged; only the cache lets go of it.
    if (fresh || it->second.stamp != now) it->second = {now, std::make_shared<const Ini>(*this, name)};
    return it->second.ini;
}

// True once for each new parse of a name: parse A gives true, A again false, and B, made after the
// file changed, true. The weak pointer keeps no old parse alive, and unlike a raw one it cannot
// match a later parse at a reused address.
bool Storage::first_notice(std::string_view name, const std::shared_ptr<const Ini>& parse) {
    std::weak_ptr<const Ini>& told = noticed_[std::string(name)];
    if (told.lock() == parse) return false;
    told = parse;
    return true;
}

// On success the caller owns the open descriptor and the file: it must close the one and rename or
// remove the other. On failure fd stays negative and error says why.
Storage::TempFile Storage::create_temporary(const fs::path& dir, std::string_view name, std::string_view kind) {
    // Unique within the process; O_EXCL makes it unique among processes too.
    static std::atomic<unsigned> counter{0};
    TempFile t;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "a.ini" in process 1234 this may give ".a.ini.1234-7.tmp". temporary_owner() takes
        // the same form apart, so the two must change together.
        std::string tmp = "." + std::string(name) + "." + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1) + 1) + "." + std::string(kind);
        fs::path p = dir / tmp;
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            t.fd = fd;
            t.path = std::move(p);
            return t;
        }
        // Only a taken name is worth another try; an error such as a missing permission would come
        // back each time.
        if (errno != EEXIST) {
            t.error = std::strerror(errno);
            return t;
        }
    }
    t.error = "no free temporary name";
    return t;
}

namespace {

// The pid of one of our temporary names (see create_temporary), or 0.
pid_t temporary_owner(std::string_view file) {
    if (file.size() < 2 || file.front() != '.') return 0;
    // In ".a.ini.1234-7.tmp" the last dot is at 13 and the one before it at 6, which leaves
    // "1234-7" as the tail and "a.ini" as the name. Searching from the end lets the name hold dots
    // of its own.
    size_t kind = file.rfind('.');
    if (kind == 0) return 0;
    std::string_view ext = file.substr(kind + 1);
    // A new kind passed to create_temporary() must be added here, or its leftovers stay in the
    // folder.
    if (ext != "tmp" && ext != "part") return 0;
    size_t pid_at = file.rfind('.', kind - 1);
    if (pid_at == std::string_view::npos || pid_at == 0) return 0;
    std::string_view tail = file.substr(pid_at + 1, kind - pid_at - 1);  // "<pid>-<n>"
    size_t dash = tail.find('-');
    if (dash == std::string_view::npos) return 0;
    auto digits = [](std::string_view d) {
        // Ten digits at most keep std::stoll below from overflowing; the range of pid_t is checked
        // after it.
        return !d.empty() && d.size() <= 10 && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) return 0;
    if (!Storage::valid_name(file.substr(1, pid_at - 1))) return 0;
    long long pid = std::stoll(std::string(tail.substr(0, dash)));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

} // namespace

size_t Storage::remove_stale_temporaries() {
    size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        pid_t owner = temporary_owner(it->path().filename().string());
        // Temporaries of this process may still be in use by another object, so they are left
        // alone.
        if (owner == 0 || owner == ::getpid()) continue;
        std::error_code sec;
        // The link itself is examined, not its target, so a symbolic link with such a name is
        // skipped.
        if (!fs::is_regular_file(it->symlink_status(sec))) continue;
        // kill(pid, 0) fails with ESRCH only when no such process exists.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (fs::remove(it->path(), sec)) ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------- Ini

Ini::Ini(Storage& storage, std::string_view name)
    : file_(storage.path_of(name)), sink_(storage.sink()), unusable_folder_(!storage.problem().empty()) {
    // Kept rather than logged: the reason matters only if changes are to be stored, and close()
    // logs it then.
    if (file_.empty()) bad_name_ = one_line(name) + ": " + Storage::name_problem(name);
    load();
}

Ini::Ini(fs::path file, EventSink* sink) : file_(std::move(file)), sink_(sink) { load(); }

void Ini::log(std::string_view what, std::string_view details) const {
    if (sink_) sink_->log(what, details);
}

// A failure to store can only reach the log from here; a caller that needs the result must call
// close() first.
Ini::~Ini() { close(); }

void Ini::load() {
    if (file_.empty()) return;
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    if (!f) {
        // Absent is an empty file; one that is there but cannot be read must not be replaced.
        whole_ = errno == ENOENT;
        return;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while (text.size() <= kMaxRead && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // Reading stops only once the text has passed the limit, so a file of exactly kMaxRead bytes
    // still counts as whole. A longer one is cut and parsed as far as it goes, but close() will
    // not store over it.
    whole_ = !std::ferror(f) && text.size() <= kMaxRead;
    std::fclose(f);
    if (text.size() > kMaxRead) text.resize(kMaxRead);
    if (!parse(text)) {
        whole_ = false;
        log("ini refused", file_.filename().string() + ": " + refusal_ + ", far more than any file of ours; read as empty");
    }
}

// False only when a limit is passed. Comments and lines that cannot be understood are skipped and
// not kept, so a file that is stored again comes out without them.
bool Ini::parse(std::string_view text) {
    Section* cur = nullptr;
    bool lost = false;  // under a header that could not be understood: keys read their defaults
    size_t keys = 0, headers = 0;
    auto refuse = [&](std::string_view what) {
        refusal_ = "more than " + std::to_string(kMaxKeys) + " " + std::string(what);
        // Nothing of it is kept, capacity included.
        std::vector<Section>().swap(sections_);
        std::unordered_map<std::string, size_t>().swap(section_index_);
        return false;
    };
    while (!text.empty()) {
        // Either character ends a line; "\r\n" yields an extra empty line, which is skipped below.
        size_t nl = text.find_first_of("\r\n");
        std::string_view line = trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // A byte order mark may lead any line (files joined end to end).
        while (line.substr(0, kBom.size()) == kBom) line = trim(line.substr(kBom.size()));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // Counted before the header is understood, so repeated and broken headers use up the
            // limit too.
            if (++headers > kMaxKeys) return refuse("sections");
            size_t close = line.find(']');
            lost = close == std::string_view::npos;
            // Adding a section may move the others in memory, so cur is taken anew from each call.
            // A header seen before leads back to its first section.
            if (!lost) cur = &section_for_write(trim(line.substr(1, close - 1)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || lost) continue;
        std::string key(trim(line.substr(0, eq)));
        if (key.empty()) continue;
        if (++keys > kMaxKeys) return refuse("keys");
        if (!cur) cur = &section_for_write("");
        // The first of equal keys in a section wins: a=1 followed by a=2 reads as 1.
        if (cur->index.count(key)) continue;
        // The index holds positions, not pointers, because keys moves its elements as it grows.
        // The position must be taken before the key is appended.
        cur->index.emplace(key, cur->keys.size());
        cur->keys.emplace_back(std::move(key), std::string(unquote(trim(line.substr(eq + 1)))));
    }
    return true;
}

// Accepts only names that parse() reads back unchanged: "a]b" would return as section "a".
std::string Ini::section_problem(std::string_view name) {
    if (name.find_first_of("]\r\n") != std::string_view::npos) return "section name holds ']' or a line break";
    if (trim(name) != name) return "section name begins or ends with a space";
    return {};
}

// Refuses keys that parse() would read differently: "a=b" would return as key "a", and ";a" would
// be skipped as a comment.
std::string Ini::key_problem(std::string_view key) {
    if (key.empty()) return "empty key";
    if (key.find_first_of("=\r\n") != std::string_view::npos) return "key holds '=' or a line break";
    if (trim(key) != key) return "key begins or ends with a space";
    if (key.front() == '[' || key.front() == ';' || key.front() == '#' || key.substr(0, kBom.size()) == kBom)
        return "key begins like a section, a comment or a byte order mark";
    return {};
}

// The reference holds only until another section is added.
Ini::Section& Ini::section_for_write(std::string_view name) {
    std::string n(name);
    auto it = section_index_.find(n);
    if (it != section_index_.end()) return sections_[it->second];
    section_index_.emplace(n, sections_.size());
    sections_.push_back(Section{n, {}, {}});
    return sections_.back();
}

// The pointer leads into the stored value, so a later write may change it or leave it dangling.
const std::string* Ini::find(std::string_view section, std::string_view key) const {
    auto s = section_index_.find(std::string(section));
    if (s == section_index_.end()) return nullptr;
    const Section& sec = sections_[s->second];
    auto k = sec.index.find(std::string(key));
    return k == sec.index.end() ? nullptr : &sec.keys[k->second].second;
}

std::string Ini::read_string(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string* v = find(section, key);
    return v ? *v : std::string(def);
}

double Ini::read_real(std::string_view section, std::string_view key, double def) const {
    const std::string* v = find(section, key);
    double d;
    return v && parse_real(*v, d) ? d : def;
}

bool Ini::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

bool Ini::has_keys(std::string_view section) const {
    auto s = section_index_.find(std::string(section));
    return s != section_index_.end() && !sections_[s->second].keys.empty();
}

void Ini::write_string(std::string_view section, std::string_view key, std::string_view value) {
    std::string why = section_problem(section);
    if (why.empty()) why = key_problem(key);
    if (!why.empty()) {
        log("ini refused", file_.filename().string() + ": [" + one_line(section) + "] " + one_line(key) + ": " + why);
        return;
    }
    Section& sec = section_for_write(section);
    std::string k(key);
    // Line breaks are replaced before the comparison below, so writing the same text of several
    // lines twice counts as no change.
    std::string v = one_line(value);
    auto it = sec.index.find(k);
    if (it != sec.index.end()) {
        // An equal value leaves dirty_ unset, so an Ini that was given nothing new does not touch
        // its file.
        if (sec.keys[it->second].second == v) return;
        sec.keys[it->second].second = std::move(v);
    } else {
        sec.index.emplace(k, sec.keys.size());
        sec.keys.emplace_back(std::move(k), std::move(v));
    }
    dirty_ = true;
}

void Ini::write_real(std::string_view section, std::string_view key, double value) {
    write_string(section, key, format(value));
}

// The whole text must be a number: "+1.5" gives 1.5, while "1.5x" gives false, though out may have
// been written by then.
bool Ini::parse_real(std::string_view text, double& out) {
    text = trim(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string Ini::format(double value) { return format_real(value); }

std::string Ini::serialise() const {
    std::string out;
    for (const Section& sec : sections_) {
        if (sec.keys.empty() && sec.name.empty()) continue;
        if (!out.empty()) out += '\n';
        // The unnamed section needs no header when it comes first. Later it is written as "[]", or
        // its keys would be read into the section before it.
        if (!sec.name.empty() || &sec != &sections_.front()) out += "[" + sec.name + "]\n";
        for (const auto& [k, v] : sec.keys) out += k + "=\"" + v + "\"\n";
    }
    return out;
}

Ini::Contents Ini::contents() const {
    Contents out;
    for (const Section& sec : sections_)
        if (!sec.keys.empty()) out.emplace_back(sec.name, sec.keys);
    return out;
}

Ini::Contents Ini::parse_text(std::string_view text) {
    Ini ini;
    ini.parse(text);
    return ini.contents();
}

// Gives the text as close() would store it: a=1 becomes a="1". parse() does not set dirty_, so the
// destructor of this Ini writes nothing.
std::string Ini::store_text(std::string_view text) {
    Ini ini;
    ini.parse(text);
    return ini.serialise();
}

bool Ini::close() {
    if (closed_) return true;
    // Set before any work, so the destructor does not try again after a failure. Changes written
    // later are not stored.
    closed_ = true;
    if (!dirty_) return true;
    if (file_.empty()) {
        log("ini refused", bad_name_);
        return false;
    }
    if (unusable_folder_) return false;
    std::string name = file_.filename().string();
    if (!whole_) {
        log("ini refused", name + ": " + (refusal_.empty() ? "the file was not read whole" : "it holds " + refusal_) +
                               ", so storing it would lose the rest");
        return false;
    }
    // Made in the file's own folder because a rename cannot cross file systems.
    Storage::TempFile tmp = Storage::create_temporary(file_.parent_path(), name, "tmp");
    if (tmp.fd < 0) {
        log("ini failed", name + ": " + tmp.error);
        return false;
    }
    std::string text = serialise();
    bool ok = true;
    // One call may write only part of the text, so the loop goes on from done; an interrupted call
    // is repeated.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(tmp.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The call stands before "&& ok" here and in the next line, so that the descriptor is closed
    // even after a failed write. Syncing before the rename keeps a power loss from leaving the new
    // name on unfinished data.
    ok = ::fsync(tmp.fd) == 0 && ok;
    ok = ::close(tmp.fd) == 0 && ok;
    std::error_code ec;
    // The rename replaces the old file in one step: a reader finds either the old text or the new,
    // both complete.
    if (ok) fs::rename(tmp.path, file_, ec);
    if (!ok || ec) {
        log("ini failed", name + ": " + (ec ? ec.message() : std::string(std::strerror(errno))));
        fs::remove(tmp.path, ec);
        return false;
    }
    // The rename is on the disk only once its folder is: without this a
    // power loss soon after could bring the old file back.
    if (int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace lirik
