// INI reader: whatever the bytes, what is read, stored and read again is
// what was read the first time, and storing it again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const lirik::Ini::Contents first = lirik::Ini::parse_text(text);
    const std::string stored = lirik::Ini::store_text(text);
    if (lirik::Ini::parse_text(stored) != first) std::abort();
    if (lirik::Ini::store_text(stored) != stored) std::abort();
    return 0;
}
