#pragma once
// Asynchronous events (HTTP progress, ads) arrive between frames as maps of keys.
#include <map>
#include <string>

#include "platform/value.h"

namespace lirik {

struct AsyncEvent {
    enum class Type { Http, Ads };
    Type type = Type::Http;
    std::map<std::string, Value> map;

    // A missing key reads as the real 0.
    const Value& operator[](const std::string& key) const {
        static const Value zero(0.0);
        auto it = map.find(key);
        return it == map.end() ? zero : it->second;
    }
};

// A typed view of an HTTP event's map, which scripts and objects read by
// its keys: the download's id, its status (1 in progress, 0 finished,
// -1 failed), the whole size when the server gave one and the bytes so far.
class HttpEvent {
public:
    static constexpr const char* kId = "id";
    static constexpr const char* kStatus = "status";
    static constexpr const char* kContentLength = "contentLength";
    static constexpr const char* kSizeDownloaded = "sizeDownloaded";
    static constexpr int kInProgress = 1, kFinished = 0, kFailed = -1;

    explicit HttpEvent(const AsyncEvent& ev) : ev_(ev) {}
    static AsyncEvent make(double id, int status, double content_length, double size_downloaded) {
        AsyncEvent ev;
        ev.type = AsyncEvent::Type::Http;
        ev.map[kId] = id;
        ev.map[kStatus] = status;
        ev.map[kContentLength] = content_length;
        ev.map[kSizeDownloaded] = size_downloaded;
        return ev;
    }

    const Value& id() const { return ev_[kId]; }
    int status() const { return static_cast<int>(ev_[kStatus].real()); }
    double content_length() const { return ev_[kContentLength].real(); }
    double size_downloaded() const { return ev_[kSizeDownloaded].real(); }

private:
    const AsyncEvent& ev_;
};

// Where services deliver their events and their log lines (lirik-sim prints the log).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void post(AsyncEvent ev) = 0;
    // One line "<frame> <what> <details>" in lirik-sim's output.
    virtual void log(std::string_view what, std::string_view details) = 0;
};

} // namespace lirik
