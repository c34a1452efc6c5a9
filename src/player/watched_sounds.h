#pragma once
// The sounds whose playing keeps the song room open: the 25 built-in song
// sounds, and whatever a song player adds for its own audio.
#include <functional>
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// Gives sound ids to watch in this frame.
using SoundSource = Game::SoundSource;

// Adds a source of watched sounds for the rest of the game's life.
void watch_sounds(Game& game, SoundSource source);

// The ids of the 25 built-in song sounds, found by name: once per song
// room, not every frame.
std::vector<int> builtin_song_sounds(Game& game);

// Whether any watched sound plays (the built-in ones given, then those of
// the sources); a paused one counts as playing.
bool any_watched_sound_playing(Game& game, const std::vector<int>& builtin);

// Whether the voice that `handle` names plays; a paused one counts as playing.
bool voice_playing(Game& game, double handle);

} // namespace lirik::player
