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

// Where services deliver their events and their log lines (lirik-sim prints the log).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void post(AsyncEvent ev) = 0;
    // One line "<frame> <what> <details>" in lirik-sim's output.
    virtual void log(std::string_view what, std::string_view details) = 0;
};

} // namespace lirik
