#pragma once
// The sounds whose playing keeps the song room open: the 25 built-in song
// sounds.
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// The ids of the 25 built-in song sounds, found by name: once per song
// room, not every frame.
std::vector<int> builtin_song_sounds(Game& game);

// Whether any of the built-in song sounds given plays; a paused one counts
// as playing.
bool any_watched_sound_playing(Game& game, const std::vector<int>& builtin);

// Whether the voice that `handle` names plays; a paused one counts as playing.
bool voice_playing(Game& game, double handle);

} // namespace lirik::player
