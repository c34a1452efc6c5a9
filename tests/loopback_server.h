#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests and
// benchmarks: it serves fixed routes, one thread per connection, and
// stops with its owner.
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
        std::lock_guard lk(routes_mu_);
        routes_.insert_or_assign(path, std::move(r));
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
        if (send_all(c, head.data(), head.size())) {
            size_t piece = r.chunk ? r.chunk : body;
            for (size_t at = 0; at < body && !stop_; at += piece) {
                if (!send_all(c, r.body.data() + at, std::min(piece, body - at))) break;
                if (r.pause_ms) std::this_thread::sleep_for(std::chrono::milliseconds(r.pause_ms));
            }
        }
        for (int i = 0; r.stall && i < 200 && !stop_; ++i) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) break;  // the client hung up
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    std::mutex routes_mu_;
    std::map<std::string, Route> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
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
