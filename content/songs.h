#pragma once
// The 25 built-in songs: menu row, lyric object, sound, lyric text, time
// marks and label, compiled in from the files of content/.
#include <filesystem>
#include <string_view>
#include <vector>

namespace lirik::content {

struct Song {
    int row;                        // menu row 1..25
    std::string_view flag;          // song flag, e.g. "menutupmata"
    std::string_view button;        // menu song button kind, e.g. "tmb_blitu"
    std::string_view lyric_object;  // e.g. "sampai_menutup_mata"
    std::string_view sound;         // e.g. "sound10"
    int priority;                   // 0 or 10
    bool at_or_above;               // a mark fires at or above its time, not only above it
    std::string_view text;          // the lyric text, byte for byte (CR LF or '#' breaks)
    std::vector<double> marks;      // seconds, increasing
    std::string_view label;         // "N. Artist - Title"
    double label_y;                 // room units
    bool moves_up;                  // the button moves up 2 units when created
};

// The 25 songs in menu-row order.
const std::vector<Song>& songs();

// The app's sound assets in list order; sounds 0..24 of the list are the
// 25 song sounds, the older set's stanza sounds follow.
const std::vector<std::string_view>& sound_list();

// Where the generated sounds are: LIRIK_ASSET_DIR when set, else the build
// tree's assets folder.
std::filesystem::path asset_dir();

// asset_dir() / (sound + ".ogg"). Throws std::invalid_argument for a name
// that is not a plain asset name, so no name can reach outside the folder.
std::filesystem::path sound_file(std::string_view sound);

} // namespace lirik::content
