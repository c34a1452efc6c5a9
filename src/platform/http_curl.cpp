#include "platform/http_curl.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/storage.h"
#include "platform/terminal_text.h"
#include "platform/value.h"

namespace fs = std::filesystem;

namespace lirik {

namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kBufferBytes = 512 * 1024;  // fewer, larger reads: loopback runs at memory speed
constexpr auto kIfaceRecheck = std::chrono::seconds(1);

void global_init() {
    static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)once;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// An interface other than loopback that is up and has an address.
bool machine_interface_up() {
    bool up = false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
            if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
            int fam = a->ifa_addr->sa_family;
            up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && (fam == AF_INET || fam == AF_INET6);
        }
        freeifaddrs(list);
    }
    return up;
}

// "16 MiB" for a whole number of MiB, else the bytes.
std::string size_text(long long bytes) {
    return bytes % (1ll << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// A transfer's bytes so far, sampled as they arrive, to tell when its last
// stretch of `span` brought too little: a fixed count per stretch, so a
// dribble of a byte at a time fails as a silent connection does.
class Pace {
public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now, Clock::duration span) {
        span_ = span;
        samples_.assign(1, Sample{now, 0});
    }
    void add(Clock::time_point now, long long total) {
        // Samples closer than a small part of the span are merged, so a
        // stretch holds a few hundred at most; a merged sample keeps its
        // time, which errs towards the stretch seeming slower, never faster.
        if (now - samples_.back().at < span_ / 128)
            samples_.back().total = total;
        else
            samples_.push_back({now, total});
        // The last sample at or before the stretch's start stays: it is what the stretch is counted from.
        while (samples_.size() > 2 && samples_[1].at <= now - span_) samples_.pop_front();
    }
    // When the last stretch will have brought fewer than `least` bytes,
    // if nothing more arrives; the first stretch starts with the transfer.
    Clock::time_point deadline(long long least) const {
        const long long total = samples_.back().total;
        for (const Sample& s : samples_)
            if (total - s.total < least) return s.at + span_;
        return Clock::time_point::max();  // least <= 0: no bound
    }

private:
    struct Sample {
        Clock::time_point at;
        long long total;
    };
    Clock::duration span_{};
    std::deque<Sample> samples_;
};

} // namespace

struct HttpCurl::Transfer {
    double id = 0;
    std::string url, file;
    fs::path target, temp;
    long long limit = 0;    // the most bytes its file may hold
    bool rejected = false;  // never started: a scheme or a file name that is not allowed
    bool unlogged = false;  // rejected for a storage folder that cannot be used
    std::string reason;     // why it failed: set before `done`, read once it is

    // Worker thread only.
    CURL* easy = nullptr;
    std::FILE* out = nullptr;
    long long received = 0;
    Pace pace;
    char error[CURL_ERROR_SIZE] = {};

    // Written by the worker, read by poll().
    std::atomic<long long> total{-1}, got{0};
    bool done = false;  // under mu_
    bool ok = false;    // under mu_

    // Frame thread only.
    long long posted = 0;
};

size_t HttpCurl::on_body(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const auto bytes = static_cast<long long>(size * n);
    // A body with no length, or longer than it said, stops at the limit.
    if (t->received + bytes > t->limit) {
        t->reason = "longer than " + size_text(t->limit);
        return 0;  // curl ends the transfer with a write error
    }
    t->received += bytes;
    t->pace.add(std::chrono::steady_clock::now(), t->received);
    return std::fwrite(data, size, n, t->out);
}

HttpCurl::HttpCurl(std::shared_ptr<Storage> storage, HttpOptions options)
    : storage_(std::move(storage)), options_(options) {
    if (!storage_) throw std::invalid_argument("HttpCurl needs a storage folder");
    global_init();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { worker_main(); });
}

HttpCurl::~HttpCurl() {
    {
        std::lock_guard lk(mu_);
        quit_ = true;
    }
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
    std::error_code ec;
    for (const TransferPtr& t : transfers_)
        if (!t->temp.empty()) fs::remove(t->temp, ec);
    for (const fs::path& p : replaced_) fs::remove(p, ec);
}

bool HttpCurl::allowed_url(std::string_view url) {
    return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

const char* HttpCurl::redirect_protocols(std::string_view url) {
    return starts_with_nocase(url, "https://") ? "https" : kProtocols;
}

double HttpCurl::get_file(const std::string& url, std::string_view file_name, HttpKind kind) {
    auto t = std::make_shared<Transfer>();
    t->id = next_id_++;
    t->url = url;
    t->file = std::string(file_name);
    t->target = storage_->path_of(file_name);
    t->limit = max_bytes(kind);
    // A folder that cannot be used was said once, at the start: what it
    // stops fails with its event and no line, however often it is asked for.
    if (!storage_->problem().empty()) {
        t->rejected = t->unlogged = true;
        transfers_.push_back(t);
        return t->id;
    }
    log("http get", masked_link(url) + " -> " + t->file);
    if (t->target.empty()) {
        t->reason = Storage::name_problem(file_name);
        t->rejected = true;
    } else if (!allowed_url(url)) {
        t->reason = "only http and https links are fetched";
        t->rejected = true;
    } else {
        std::lock_guard lk(mu_);
        queued_.push_back(t);
    }
    // A refused one is said once, by its failure, which names the file and the link.
    transfers_.push_back(t);
    if (!t->rejected) curl_multi_wakeup(multi_);
    return t->id;
}

void HttpCurl::post(double id, int status, long long total, long long got) {
    if (!sink_) return;
    sink_->post(HttpEvent::make(id, status, static_cast<double>(total), static_cast<double>(got)));
}

void HttpCurl::poll() {
    struct Seen {
        bool done, ok;
    };
    std::vector<Seen> seen;
    {
        std::lock_guard lk(mu_);
        for (const TransferPtr& t : transfers_) seen.push_back({t->done, t->ok});
    }
    std::vector<TransferPtr> still;
    for (size_t i = 0; i < transfers_.size(); ++i) {
        const TransferPtr& t = transfers_[i];
        long long total = t->total, got = t->got;
        if (!t->rejected && got > t->posted) {
            post(t->id, HttpEvent::kInProgress, total, got);
            t->posted = got;
        }
        if (!t->rejected && !seen[i].done) {
            still.push_back(t);
            continue;
        }
        bool ok = !t->rejected && seen[i].ok;
        if (ok) ok = put_in_place(*t);
        post(t->id, ok ? HttpEvent::kFinished : HttpEvent::kFailed, total, got);
        if (ok)
            log("http done", t->file);
        else if (!t->unlogged)
            log("http failed", t->file + " (" + masked_link(t->url) + "): " + t->reason);
    }
    transfers_ = std::move(still);
}

// One rename over the target, which is never missing on the way. An old
// file is exchanged onto the temporary name rather than replaced: freeing a
// large file's blocks takes longer than a frame has, so the worker does it.
bool HttpCurl::put_in_place(Transfer& t) {
    const fs::path temp = std::exchange(t.temp, {});
#ifdef RENAME_EXCHANGE
    struct stat st;
    if (::lstat(t.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, t.target.c_str(), RENAME_EXCHANGE) == 0) {
        {
            std::lock_guard lk(mu_);
            replaced_.push_back(temp);
            ++deleting_;
        }
        curl_multi_wakeup(multi_);
        return true;
    }
#endif
    // No old file, or a file system that cannot exchange.
    if (::rename(temp.c_str(), t.target.c_str()) == 0) return true;
    t.reason = std::string("not moved into place: ") + std::strerror(errno);
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
}

size_t HttpCurl::pending() const { return transfers_.size() + deleting_; }

bool HttpCurl::names_this_machine(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    std::string name;
    if (host.starts_with('[')) {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        name = std::string(host.substr(1, close - 1));
        in6_addr a6{};
        if (inet_pton(AF_INET6, name.c_str(), &a6) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&a6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&a6) && a6.s6_addr[12] == 127;
    }
    name = std::string(host.substr(0, host.find(':')));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "localhost" || name == "localhost.") return true;
    // Every form the resolver takes for an address ("127.1" too), nothing after it.
    if (name.empty() || name.find_first_not_of("0123456789abcdefx.") != std::string::npos) return false;
    in_addr a4{};
    return inet_aton(name.c_str(), &a4) != 0 && (ntohl(a4.s_addr) >> 24) == 127;
}

bool HttpCurl::network_connected(std::string_view url) const {
    if (override_) return *override_;
    // Reachable with no other interface up.
    if (names_this_machine(url)) return true;
    auto now = std::chrono::steady_clock::now();
    if (!iface_up_ || now - iface_checked_ >= kIfaceRecheck) {
        iface_up_ = options_.interface_up ? options_.interface_up() : machine_interface_up();
        iface_checked_ = now;
    }
    return *iface_up_;
}

// ---------------------------------------------------------------- worker

void HttpCurl::start(const TransferPtr& t) {
    // A name of its own for each request: two downloads of one file may overlap.
    Storage::TempFile tmp = Storage::create_temporary(storage_->folder(), t->file, "part");
    t->temp = tmp.path;
    t->out = tmp.fd >= 0 ? ::fdopen(tmp.fd, "wb") : nullptr;
    if (tmp.fd >= 0 && !t->out) ::close(tmp.fd);
    t->easy = t->out ? curl_easy_init() : nullptr;
    if (!t->easy) {
        if (t->out) std::fclose(t->out);
        t->out = nullptr;
        std::error_code ec;
        if (!t->temp.empty()) fs::remove(t->temp, ec);
        std::lock_guard lk(mu_);
        t->reason = "no temporary file or transfer could be made";
        t->done = true;
        return;
    }
    t->pace.start(std::chrono::steady_clock::now(), std::chrono::seconds(options_.stall_seconds));
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols(t->url));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A transfer ended unfinished (at quit) leaves a name lookup still
    // running to end on its own: a silent name server holds no quit.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options_.connect_seconds);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferBytes);
    // A stated length above the limit fails before any byte is kept.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "lirik");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_xferinfo_callback progress = [](void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                                         curl_off_t) -> int {
        auto* tr = static_cast<Transfer*>(user);
        tr->total = dltotal > 0 ? static_cast<long long>(dltotal) : -1;
        tr->got = static_cast<long long>(dlnow);
        return 0;
    };
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_multi_add_handle(multi_, e);
}

void HttpCurl::worker_main() {
    std::map<CURL*, TransferPtr> running;
    std::vector<TransferPtr> fresh;
    std::vector<fs::path> replaced;
    const long long least = static_cast<long long>(options_.min_bytes_per_second) * options_.stall_seconds;
    const std::string too_slow = "slower than " + std::to_string(options_.min_bytes_per_second) + " bytes/s over " +
                                 std::to_string(options_.stall_seconds) + " s";
    auto finish = [&](const TransferPtr& t, bool ok) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        if (std::fclose(t->out) != 0 && ok) {
            ok = false;
            t->reason = "the file could not be written";
        }
        t->out = nullptr;
        // A whole file waits under its temporary name for poll() to put it in place.
        std::error_code ec;
        if (!ok) fs::remove(t->temp, ec);
        std::lock_guard lk(mu_);
        t->ok = ok;
        t->done = true;
    };
    for (;;) {
        {
            std::lock_guard lk(mu_);
            if (quit_) break;
            fresh.swap(queued_);
            replaced.swap(replaced_);
        }
        std::error_code ec;
        for (const fs::path& p : replaced) {
            fs::remove(p, ec);
            --deleting_;
        }
        replaced.clear();
        for (const TransferPtr& t : fresh) {
            start(t);
            if (t->easy) running.emplace(t->easy, t);
        }
        fresh.clear();

        int still = 0;
        curl_multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = running.find(m->easy_handle);
            if (it == running.end()) continue;
            TransferPtr t = it->second;
            running.erase(it);
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            curl_off_t size = 0, length = -1;
            // The last progress call may have come before the last bytes.
            if (curl_easy_getinfo(t->easy, CURLINFO_SIZE_DOWNLOAD_T, &size) == CURLE_OK) t->got = size;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                t->total = length;
            const CURLcode result = m->data.result;
            const bool ok = result == CURLE_OK && code >= 200 && code < 300;
            if (!ok && t->reason.empty()) {
                if (result == CURLE_FILESIZE_EXCEEDED)
                    t->reason = "longer than " + size_text(t->limit) + " by its stated length";
                else if (result != CURLE_OK)
                    t->reason = t->error[0] ? std::string(t->error) : curl_easy_strerror(result);
                else
                    t->reason = "HTTP status " + std::to_string(code);
            }
            finish(t, ok);
        }

        // Counted here from the samples of the bytes received; curl's own
        // low-speed check averages over seconds and fails seconds late.
        auto now = std::chrono::steady_clock::now();
        auto wake = now + std::chrono::seconds(1);
        for (auto it = running.begin(); it != running.end();) {
            auto deadline = it->second->pace.deadline(least);
            if (deadline <= now) {
                TransferPtr t = it->second;
                it = running.erase(it);
                t->reason = too_slow;
                finish(t, false);
                continue;
            }
            wake = std::min(wake, deadline);
            ++it;
        }
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max<long long>(ms, 1)), nullptr);
    }
    for (auto& [easy, t] : running) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        std::fclose(t->out);
        t->easy = nullptr;
        t->out = nullptr;
    }
}

} // namespace lirik
