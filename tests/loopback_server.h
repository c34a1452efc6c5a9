#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests and
// benchmarks: it serves fixed routes, one thread per connection, and
// stops with its owner. A route may hold its body back at set points
// until the test releases it, so a transfer is under way for as long as
// the test needs, however slow or fast the machine is.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lirik::testing {

struct Route {
    Route(int status_, std::string body_, std::string location_ = {}, long cut_after_ = -1, bool stall_ = false,
          size_t chunk_ = 0, int pause_ms_ = 0)
        : status(status_), body(std::move(body_)), location(std::move(location_)), cut_after(cut_after_),
          stall(stall_), chunk(chunk_), pause_ms(pause_ms_) {}
    int status;
    std::string body;
    std::string location;  // a redirect's target
    long cut_after;        // stop after this many body bytes; -1: send it all
    bool stall;            // then hold the connection open, silent, until the client goes (10 s at most)
    size_t chunk;          // when not 0, the body goes out in pieces this large ...
    int pause_ms;          // ... with this pause after each, so progress can be watched
    // The Content-Length sent: -1 the body's size; kNoLength none, the body
    // ending when the connection closes; else a claim, whatever is sent.
    static constexpr long long kNoLength = -2;
    long long length = -1;
    // Body byte counts, rising, after which the body stops, the connection
    // open and silent, until the test calls release(path): a body passes
    // its n-th point once the route has had n releases since it was set,
    // whenever they came. A point at the body's size holds the whole body
    // short of its end.
    std::vector<size_t> holds;
    Route held_at(std::vector<size_t> points) const {
        Route r = *this;
        r.holds = std::move(points);
        return r;
    }
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        std::lock_guard lk(mu_);
        for (std::thread& t : conns_) t.join();
        ::close(fd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }
    // Adds or replaces a route; for bodies that name the server's own address.
    void set_route(const std::string& path, Route r) {
        {
            std::lock_guard lk(hold_mu_);
            releases_.erase(path);
        }
        std::lock_guard lk(routes_mu_);
        routes_.insert_or_assign(path, std::move(r));
    }
    // Lets the bodies of `path` (a route's key) on past their next hold
    // point; one that comes before a body reaches the point is kept for it.
    void release(const std::string& path) {
        std::lock_guard lk(hold_mu_);
        ++releases_[path];
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lk(mu_);
            conns_.emplace_back([this, c] { serve(c); });
        }
    }

    static bool send_all(int c, const char* data, size_t n) {
        while (n > 0) {
            ssize_t k = ::send(c, data, n, MSG_NOSIGNAL);
            if (k <= 0) return false;
            data += k;
            n -= static_cast<size_t>(k);
        }
        return true;
    }

    void serve(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536 && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t k = ::recv(c, buf, sizeof buf, 0);
            if (k <= 0) break;
            req.append(buf, static_cast<size_t>(k));
        }
        ++requests_;
        size_t sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
        std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
        if (size_t q = path.find('?'); q != std::string::npos) path.resize(q);
        static const Route missing{404, "not found"};
        Route r = missing;
        {
            std::lock_guard lk(routes_mu_);
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\n";
        const long long length = r.length >= 0 ? r.length : static_cast<long long>(r.body.size());
        if (r.length != Route::kNoLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
        head += "Connection: close\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        head += "\r\n";
        size_t body = r.cut_after >= 0 ? std::min(r.body.size(), static_cast<size_t>(r.cut_after)) : r.body.size();
        bool open = send_all(c, head.data(), head.size());
        const size_t piece = r.chunk ? r.chunk : std::max<size_t>(body, 1);
        size_t next = 0;  // the hold points passed
        for (size_t at = 0; open && !stop_;) {
            while (open && next < r.holds.size() && r.holds[next] <= at) open = hold(c, path, static_cast<int>(++next));
            if (!open || at >= body) break;
            size_t end = std::min(body, at + piece);
            if (next < r.holds.size()) end = std::min(end, r.holds[next]);
            open = send_all(c, r.body.data() + at, end - at);
            at = end;
            if (r.pause_ms) std::this_thread::sleep_for(std::chrono::milliseconds(r.pause_ms));
        }
        for (int i = 0; open && r.stall && i < 200 && !stop_; ++i) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) break;  // the client hung up
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    // Waits at a hold point of `path` until it has had `releases` releases;
    // false when the client hangs up or the server stops first.
    bool hold(int c, const std::string& path, int releases) {
        while (!stop_) {
            {
                std::lock_guard lk(hold_mu_);
                if (releases_[path] >= releases) return true;
            }
            pollfd p{c, POLLIN, 0};
            char buf[256];
            if (::poll(&p, 1, 5) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) return false;  // the client hung up
        }
        return false;
    }

    std::mutex routes_mu_;
    std::map<std::string, Route> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex hold_mu_;
    std::map<std::string, int> releases_;  // by route, since it was set
    std::thread thread_;
    std::mutex mu_;
    std::vector<std::thread> conns_;
};

// A remote file's path as a link carries it: each blank as "%20".
inline std::string url_path(std::string_view name) {
    std::string p = "/";
    for (char c : name) p += c == ' ' ? std::string("%20") : std::string(1, c);
    return p;
}

// Runs `step` (a frame) with a short sleep between frames, so transfers
// from a loopback server progress in real time, until `done` holds; false
// once `max` of real time has passed, however many frames a loaded machine
// ran by then.
template <class Done, class Step>
bool run_in_real_time(Done&& done, Step&& step, std::chrono::milliseconds max = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + max;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace lirik::testing
