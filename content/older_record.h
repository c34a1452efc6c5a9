#pragma once
// The older song set's content as the build embeds it (see
// tools/embed_older.cpp, which checks it against the forms in content/older/).
#include <cstddef>

namespace lirik::content {

struct OlderLyricRecord {
    const char* object;
    const char* flag;
    const char* sound;
    int priority;
    const char* text;
    std::size_t text_size;  // the text may not be read as a C string: its bytes are exact
};

struct StanzaRecord {
    const char* text;
    const double* windows;  // low, high, low, high, ...
    std::size_t window_count;
};

struct StanzaSongRecord {
    const char* object;
    const char* sound;
    int priority;
    const StanzaRecord* stanzas;
    std::size_t stanza_count;
};

struct SecondMarkRecord {
    const char* object;
    const char* flag;
    const int* marks;
    std::size_t mark_count;
};

struct OlderListRecord {
    int song;
    bool second_counter;
    const double* marks;
    std::size_t mark_count;
};

extern const OlderLyricRecord kOlderLyricRecords[];
extern const std::size_t kOlderLyricRecordCount;
extern const StanzaSongRecord kStanzaSongRecords[];
extern const std::size_t kStanzaSongRecordCount;
extern const SecondMarkRecord kSecondMarkRecords[];
extern const std::size_t kSecondMarkRecordCount;
extern const OlderListRecord kOlderListRecords[];
extern const std::size_t kOlderListRecordCount;

} // namespace lirik::content
