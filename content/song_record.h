#pragma once
// One built-in song as the build embeds it (see embed_content.cmake).
#include <cstddef>

namespace lirik::content {

struct SongRecord {
    int row;
    const char* flag;
    const char* button;
    const char* lyric_object;
    const char* sound;
    int priority;
    bool at_or_above;
    bool moves_up;
    const char* label;
    const char* text;
    std::size_t text_size;  // the text may not be read as a C string: its bytes are exact
    const double* marks;
    std::size_t mark_count;
};

extern const SongRecord kSongRecords[];
extern const std::size_t kSongRecordCount;

} // namespace lirik::content
