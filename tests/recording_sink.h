#pragma once
// An EventSink that keeps what the services post and log, for tests.
#include <string>
#include <vector>

#include "platform/async_event.h"

namespace lirik::testing {

struct RecordingSink : EventSink {
    std::vector<AsyncEvent> events;
    std::vector<std::string> lines;  // "<what> <details>"

    void post(AsyncEvent ev) override { events.push_back(std::move(ev)); }
    void log(std::string_view what, std::string_view details) override {
        lines.push_back(std::string(what) + " " + std::string(details));
    }
    // The "type" of every event, in order.
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const AsyncEvent& e : events) out.push_back(e["type"].text());
        return out;
    }
};

} // namespace lirik::testing
