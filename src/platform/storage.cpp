#include "platform/storage.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/value.h"

namespace fs = std::filesystem;

namespace lirik {

namespace {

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
        if (p.is_absolute()) return p / "lirik";
    }
    return home_folder() / fs::path(home_fallback) / "lirik";
}

// ---------------------------------------------------------------- Storage

Storage::Storage(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    ready_ = fs::is_directory(folder_, ec);
}

fs::path Storage::default_folder() { return user_folder("XDG_DATA_HOME", ".local/share"); }

bool Storage::valid_name(std::string_view name) {
    // A leading dot also keeps the app's names apart from our temporary files.
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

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
    return !p.empty() && fs::remove(p, ec);
}

bool Storage::rename(std::string_view from, std::string_view to) {
    fs::path a = path_of(from), b = path_of(to);
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    fs::rename(a, b, ec);
    return !ec;
}

// ---------------------------------------------------------------- Ini

Ini::Ini(Storage& storage, std::string_view name) : file_(storage.path_of(name)) { load(); }

Ini::Ini(fs::path file) : file_(std::move(file)) { load(); }

Ini::~Ini() { close(); }

void Ini::load() {
    if (file_.empty()) return;
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[65536];
    size_t n;
    while (text.size() < kMaxRead && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, std::min(n, kMaxRead - text.size()));
    std::fclose(f);
    parse(text);
}

void Ini::parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* cur = nullptr;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            cur = &section_for_write(trim(line.substr(1, close - 1)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(trim(line.substr(0, eq)));
        if (key.empty()) continue;
        if (!cur) cur = &section_for_write("");
        if (cur->index.count(key)) continue;
        cur->index.emplace(key, cur->keys.size());
        cur->keys.emplace_back(std::move(key), std::string(unquote(trim(line.substr(eq + 1)))));
    }
}

Ini::Section& Ini::section_for_write(std::string_view name) {
    std::string n(name);
    auto it = section_index_.find(n);
    if (it != section_index_.end()) return sections_[it->second];
    section_index_.emplace(n, sections_.size());
    sections_.push_back(Section{n, {}, {}});
    return sections_.back();
}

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

void Ini::write_string(std::string_view section, std::string_view key, std::string_view value) {
    Section& sec = section_for_write(section);
    std::string k = one_line(trim(key));
    std::string v = one_line(value);
    auto it = sec.index.find(k);
    if (it != sec.index.end()) {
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

bool Ini::parse_real(std::string_view text, double& out) {
    text = trim(text);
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
        if (!sec.name.empty() || &sec != &sections_.front()) out += "[" + sec.name + "]\n";
        for (const auto& [k, v] : sec.keys) out += k + "=\"" + v + "\"\n";
    }
    return out;
}

bool Ini::close() {
    if (closed_) return true;
    closed_ = true;
    if (!dirty_ || file_.empty()) return !dirty_;
    fs::path tmp = file_.parent_path() / ("." + file_.filename().string() + ".tmp");
    std::string text = serialise();
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, file_, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace lirik
