#pragma once
// What the lyric player gives the song room: its objects with their places,
// and the room height they need.
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// The scroller starts at half the view's height, so the view, which
// centres it, starts at the room's top and moves the full 50 units with
// every line step.
inline constexpr double kScrollerX = 425, kScrollerY = 250;
// Room enough for a built-in song's 48 line steps or an online song's 100
// marks (plus some presses of the Down arrow), and the view below them.
inline constexpr double kSongRoomHeight = 6000;

// The song room's player objects in creation order: the backdrop, the song
// start, the clock, the scroller, the end watch, Back, the pause button,
// the 'K' key and the pause icon.
std::vector<Placement> song_room_placements();

} // namespace lirik::player
