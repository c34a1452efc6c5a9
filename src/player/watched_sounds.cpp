#include "player/watched_sounds.h"

#include "content/songs.h"

namespace lirik::player {

namespace {

std::vector<SoundSource>& sources() {
    static std::vector<SoundSource> all{[](Game& game) {
        std::vector<int> ids;
        for (const content::Song& s : content::songs()) ids.push_back(game.audio().find_asset(s.sound));
        return ids;
    }};
    return all;
}

} // namespace

void watch_sounds(SoundSource source) { sources().push_back(std::move(source)); }

std::vector<int> watched_sounds(Game& game) {
    std::vector<int> out;
    for (const SoundSource& src : sources())
        for (int id : src(game)) out.push_back(id);
    return out;
}

bool any_watched_sound_playing(Game& game) {
    for (int id : watched_sounds(game))
        if (id >= 0 && game.audio().is_playing(id)) return true;
    return false;
}

bool voice_playing(Game& game, double handle) {
    for (const Audio::VoiceInfo& v : game.audio().voices())
        if (v.handle == handle) return true;
    return false;
}

} // namespace lirik::player
