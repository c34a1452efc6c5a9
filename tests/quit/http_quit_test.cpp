// Quitting while transfers hang: the HTTP service ends at once whatever the
// network does, abandons what is under way and leaves no temporary file.
// This executable's own getaddrinfo (silent_resolver.cpp) stands for a
// name server that never answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/async_event.h"
#include "platform/http_curl.h"
#include "platform/storage.h"

// Starts one download against each of three stalled peers, waits until it is really under way,
// then destroys the client and times that. The stall sits in the name lookup, before the first
// reply byte, or in the middle of the body. Each case has its own proof of having begun: the
// resolver's call count, the server's accept count, or the byte count the sink takes from progress
// events. A fresh directory per case lets the test see the temporary file appear and be gone
// afterwards.
extern "C" int silent_resolver_calls();

namespace fs = std::filesystem;
using namespace lirik;
using lirik::testing::LoopbackServer;
using lirik::testing::Route;

namespace {

// Accepts connections on loopback and never says a word.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        // The address was bound with port 0, so the system chose a free port and it has to be read
        // back. The thread starts only after this, when the socket is ready.
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // The 20 ms limit lets the loop look at stop_ again; a bare accept could block for
                // ever and hang the join in the destructor.
                if (::poll(&p, 1, 20) <= 0) continue;
                // The connection is kept open, since closing it would give the client an end of
                // stream instead of silence.
                if (int c = ::accept(fd_, nullptr, nullptr); c >= 0) conns_.push_back(c), ++accepted;
            }
        });
    }
    ~SilentServer() {
        stop_ = true;
        // Joined before the sockets are closed, so the thread is not using them any more and
        // conns_ can be read without a lock.
        thread_.join();
        for (int c : conns_) ::close(c);
        ::close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<int> accepted{0};

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> conns_;
    std::thread thread_;
};

struct Sink : EventSink {
    std::atomic<long long> got{0};
    void post(AsyncEvent ev) override {
        if (ev["status"].real() == HttpEvent::kInProgress) got = static_cast<long long>(ev["sizeDownloaded"].real());
    }
    void log(std::string_view, std::string_view) override {}
};

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

TEST(HttpQuit, EndsAtOnceWhateverTheNetworkDoesAndLeavesNoTemporaryFile) {
    SilentServer silent;
    const std::string body(64 << 10, 'x');
    Route half = Route{200, body}.held_at({1000});  // a thousand bytes, then silence until the client goes
    LoopbackServer server{{{"/half.ogg", half}}};
    struct Case {
        const char* name;
        std::string url;
        std::function<bool(const Sink&)> under_way;
    } cases[] = {
        {"a name server that never answers", "http://catalogue.silent.test/global%20judul.ini?dl=1",
         [before = silent_resolver_calls()](const Sink&) { return silent_resolver_calls() > before; }},
        {"a server that accepts and never answers", silent.url("/song1.ogg"),
         [&](const Sink&) { return silent.accepted > 0; }},
        {"a body that stops half way", server.url("/half.ogg"), [](const Sink& s) { return s.got >= 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tmpl = (fs::temp_directory_path() / "lirik-quit-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string.
        const fs::path dir = mkdtemp(tmpl.data());
        Sink sink;
        auto http = std::make_unique<HttpCurl>(std::make_shared<Storage>(dir));
        http->set_sink(&sink);
        http->get_file(c.url, "song1.ogg", HttpKind::Song);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // poll() is called on each turn while waiting, and the ten-second limit turns a transfer
        // that never begins into a failure instead of a hang.
        while (!c.under_way(sink) && std::chrono::steady_clock::now() < give_up) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(c.under_way(sink));
        EXPECT_EQ(listing(dir).size(), 1u) << "the transfer's temporary file";

        // Ends, rather than waiting out the name server's ten seconds or the
        // server's silence; the bound is generous for a loaded machine.
        const auto t0 = std::chrono::steady_clock::now();
        // Destroying the client is the quit being timed. The sink was declared first, so it
        // outlives the client even when an assertion leaves the loop early.
        http.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
        EXPECT_TRUE(listing(dir).empty()) << listing(dir).front();
        fs::remove_all(dir);
    }
}

} // namespace
