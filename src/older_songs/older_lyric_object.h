#pragma once
// The five older lyric objects (butiran_debu, separuh_aku, cinta_dalam_hati,
// samson_diujung_jalan, seventeen_jaga_slalu): one class, one kind per
// member of the content's table. Each plays its song's sound, hands it to
// the song clock and draws its whole text in the older lyric layout.
#include <string_view>
#include <vector>

#include "content/older.h"
#include "platform/game.h"

namespace lirik::older_songs {

// The older lyric layout: the lyric layout's centre, wrap width and font,
// with its own top and line separation.
inline constexpr double kOlderLyricTop = 120;
inline constexpr double kOlderLineSep = 80;

class OlderLyricObject : public Instance {
public:
    explicit OlderLyricObject(const content::OlderLyric& lyric) : lyric_(lyric) {}
    const content::OlderLyric& lyric() const { return lyric_; }

    // Starts the sound and hands its handle to the song clock, untested.
    void on_create() override;
    // White, centred, font0 (left set); the vertical alignment and the
    // draw alpha are whatever is in force, so the Back fade reaches it.
    void on_draw() override;

private:
    const content::OlderLyric& lyric_;
};

// The kinds in the order in which the song start tests their flags.
const std::vector<const Kind*>& older_lyric_kinds();
// The kind of the older lyric object with this song flag; null for others.
const Kind* older_lyric_kind_of_flag(std::string_view flag);

} // namespace lirik::older_songs
