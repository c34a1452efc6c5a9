#pragma once
// HTTP downloads into the storage folder with libcurl's multi interface.
// Transfers run on a worker thread, so the frame never waits on the
// network; poll(), once per frame, turns their progress into events and
// moves each finished file into place as its final event goes out, so a
// file changes only between frames, never while the frame reads it.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services.h"

namespace lirik {

class Storage;

struct HttpOptions {
    // A transfer that brings fewer than min_bytes_per_second over any
    // stretch of stall_seconds (the first counted from its start) fails.
    long stall_seconds = 30;
    long connect_seconds = 30;  // connecting, TLS included
    long min_bytes_per_second = 1024;
    // Whether an interface other than loopback is up; empty: the machine's own, looked up.
    std::function<bool()> interface_up;
};

class HttpCurl final : public Http {
public:
    // The service holds the storage too: its worker writes into the folder
    // until the service has ended, whoever else lets go of it first.
    explicit HttpCurl(std::shared_ptr<Storage> storage, HttpOptions options = {});
    ~HttpCurl() override;
    HttpCurl(const HttpCurl&) = delete;
    HttpCurl& operator=(const HttpCurl&) = delete;

    void set_sink(EventSink* sink) override { sink_ = sink; }
    double get_file(const std::string& url, std::string_view file_name, HttpKind kind) override;
    void poll() override;
    bool network_connected(std::string_view url) const override;
    void set_network_override(std::optional<bool> up) override { override_ = up; }

    // Requests whose final event has not been posted yet, and replaced
    // files that the worker has not deleted yet.
    size_t pending() const;
    // Only http and https, whatever a catalogue or a redirect asks for.
    static bool allowed_url(std::string_view url);
    // The schemes a redirect of url may lead to: never from https down to http.
    static const char* redirect_protocols(std::string_view url);
    // A link whose host is this machine: localhost, 127.0.0.0/8 or ::1.
    static bool names_this_machine(std::string_view url);

private:
    struct Transfer;
    using TransferPtr = std::shared_ptr<Transfer>;

    void worker_main();
    static size_t on_body(char* data, size_t size, size_t n, void* user);
    void start(const TransferPtr& t);
    void post(double id, int status, long long total, long long got);
    bool put_in_place(Transfer& t);
    void log(std::string_view what, std::string_view details) const {
        if (sink_) sink_->log(what, details);
    }

    std::shared_ptr<Storage> storage_;  // never null
    HttpOptions options_;
    EventSink* sink_ = nullptr;
    double next_id_ = 1;
    std::optional<bool> override_;
    mutable std::optional<bool> iface_up_;
    mutable std::chrono::steady_clock::time_point iface_checked_{};

    std::vector<TransferPtr> transfers_;  // frame thread: every request not yet reported

    mutable std::mutex mu_;
    std::vector<TransferPtr> queued_;  // handed to the worker, not yet started
    std::vector<std::filesystem::path> replaced_;  // old files put aside by poll(), for the worker to delete
    std::atomic<size_t> deleting_{0};               // of those, not deleted yet
    bool quit_ = false;
    void* multi_ = nullptr;  // libcurl's CURLM
    std::thread worker_;
};

} // namespace lirik
