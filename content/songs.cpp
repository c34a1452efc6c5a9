/*
 * Builds the song table once from the embedded records, derives the app's sound list from it, and
 * maps sound names to file paths. The two lists are cached, but the asset folder is looked up anew
 * on each call.
 */
#include "content/songs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "content/older.h"
#include "content/song_record.h"

namespace lirik::content {

namespace {

// The menu rows stand 78 units apart, with one unit more between rows 3 and 4.
double label_y_of(int row) { return (row <= 3 ? 153.0 : 154.0) + 78.0 * (row - 1); }

// An empty name needs its own test, as all_of accepts an empty range. Dots and slashes fail, so
// "../x" is refused.
bool plain_asset_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

const std::vector<Song>& songs() {
    static const std::vector<Song> all = [] {
        std::vector<Song> out;
        out.reserve(kSongRecordCount);
        for (std::size_t i = 0; i < kSongRecordCount; ++i) {
            const SongRecord& r = kSongRecords[i];
            // The label height is computed from the row: row 3 gives 153 + 156 = 309, row 4 gives
            // 154 + 234 = 388.
            out.push_back(Song{r.row, r.flag, r.button, r.lyric_object, r.sound, r.priority, r.at_or_above,
                               std::string_view(r.text, r.text_size),
                               std::vector<double>(r.marks, r.marks + r.mark_count), r.label, label_y_of(r.row),
                               r.moves_up});
        }
        return out;
    }();
    return all;
}

const std::vector<std::string_view>& sound_list() {
    static const std::vector<std::string_view> list = [] {
        std::vector<std::string_view> out;
        for (const Song& s : songs()) out.push_back(s.sound);
        for (std::string_view s : older_sound_list()) out.push_back(s);
        return out;
    }();
    return list;
}

std::filesystem::path asset_dir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("LIRIK_ASSET_DIR"); dir && *dir) return dir;
    return LIRIK_CONTENT_ASSET_DIR;
}

std::filesystem::path sound_file(std::string_view sound) {
    // Checked before joining, because an absolute right-hand path would replace the folder.
    if (!plain_asset_name(sound)) throw std::invalid_argument("not a sound asset name: " + std::string(sound));
    return asset_dir() / (std::string(sound) + ".ogg");
}

} // namespace lirik::content
