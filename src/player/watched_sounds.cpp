/*
 * Answers whether sounds are playing, either by asset id or by the handle of one voice.
 */
#include "player/watched_sounds.h"

#include "content/songs.h"

namespace lirik::player {

std::vector<int> builtin_song_sounds(Game& game) {
    std::vector<int> out;
    for (const content::Song& s : content::songs()) out.push_back(game.audio().find_asset(s.sound));
    return out;
}

bool any_watched_sound_playing(Game& game, const std::vector<int>& builtin) {
    for (int id : builtin)
        if (id >= 0 && game.audio().is_playing(id)) return true;
    return false;
}

bool voice_playing(Game& game, double handle) {
    // A handle matching no current voice counts as not playing.
    for (const Audio::VoiceInfo& v : game.audio().voices())
        if (v.handle == handle) return true;
    return false;
}

} // namespace lirik::player
