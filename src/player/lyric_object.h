#pragma once
// The 25 lyric objects of the built-in songs: one class, one kind per
// song, named after the song's lyric object.
#include <vector>

#include "content/songs.h"
#include "platform/game.h"

namespace lirik::player {

// The lyric layout, shared with the online song player.
inline constexpr double kLyricTop = 310;
inline constexpr double kLineStep = 50;
inline constexpr double kLyricWrap = 845;
inline constexpr int kLyricFont = 0;

// Draws a whole lyric text in the lyric layout: white, centred on half
// the room's width, in the current draw alpha. The three settings stay set.
// A layout of the same centre, wrap and font passes its own top and step.
void draw_lyric(Game& game, std::string_view text, double top = kLyricTop, double line_step = kLineStep);

class LyricObject : public Instance {
public:
    explicit LyricObject(const content::Song& song) : song_(song) {}
    const content::Song& song() const { return song_; }

    // Starts the song's sound and hands its handle to the song clock.
    void on_create() override;
    void on_draw() override;

private:
    const content::Song& song_;
};

// The lyric object kind of each built-in song, in menu-row order.
const std::vector<const Kind*>& lyric_kinds();
// The kind of the song with this flag; null for a flag of no built-in song.
const Kind* lyric_kind_of_flag(std::string_view flag);

} // namespace lirik::player
