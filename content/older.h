#pragma once
// The older song set's content, compiled in from content/older/: the
// older lyric texts, the stanza objects' stanzas and windows, the two
// movers' second-mark tables and the mark blocks of the older online list.
#include <string_view>
#include <vector>

namespace lirik::content {

// An older lyric object: its song flag, its sound and its whole text.
struct OlderLyric {
    std::string_view object;  // e.g. "butiran_debu"
    std::string_view flag;    // e.g. "butirandebu"
    std::string_view sound;   // one of the built-in song sounds
    int priority;             // 0 or 10
    std::string_view text;    // CR LF breaks, byte for byte; empty lines between stanzas
};

// In the order in which the song start tests their flags.
const std::vector<OlderLyric>& older_lyrics();

// An open interval of song-clock seconds.
struct StanzaWindow {
    double low, high;
};

struct Stanza {
    std::string_view text;  // '#' between lines
    std::vector<StanzaWindow> windows;  // ascending
};

struct StanzaSong {
    std::string_view object;  // e.g. "kupinang_kau"
    std::string_view sound;
    int priority;
    std::vector<Stanza> stanzas;  // in the order they are tested, which is the order they first show
};

const std::vector<StanzaSong>& stanza_songs();

// One second-mark table: the marks (whole seconds, rising) of one song flag.
struct SecondMarkTable {
    std::string_view flag;
    std::vector<int> marks;
};

// The tables of a stanza object, in the order its step tests them; empty
// for an object that has none.
const std::vector<SecondMarkTable>& second_mark_tables(std::string_view object);

// The mark block of one song of the older online list.
struct OlderListBlock {
    int song;             // 31..57
    bool second_counter;  // timed by the second counter (at or above), else by the song clock (above)
    std::vector<double> marks;  // mark k (from 1) at index k - 1
};

// Songs 31 to 57 in order.
const std::vector<OlderListBlock>& older_list_blocks();

// The sounds the older set adds to the app's sound list, generated at
// build time like the song sounds.
const std::vector<std::string_view>& older_sound_list();

} // namespace lirik::content
