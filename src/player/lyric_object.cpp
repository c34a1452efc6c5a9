#include "player/lyric_object.h"

#include "shell/shared_values.h"

namespace lirik::player {

void draw_lyric(Game& game, std::string_view text, double top, double line_step) {
    game.draw_set_colour(kWhite);
    game.draw_set_halign(HAlign::Centre);
    game.draw_set_font(kLyricFont);
    game.draw_text_ext(game.room_width() / 2, top, text, line_step, kLyricWrap);
}

void LyricObject::on_create() {
    Audio& audio = game().audio();
    // The result is stored untested: a sound that fails to start leaves
    // whatever handle the service gave, and the end watch finds it silent.
    global()[shared::kecepatanlagu] = audio.play(audio.find_asset(song_.sound), song_.priority, false);
}

void LyricObject::on_draw() { draw_lyric(game(), song_.text); }

const std::vector<const Kind*>& lyric_kinds() {
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> out;
        for (const content::Song& s : content::songs())
            out.push_back(&Kinds::add(std::string(s.lyric_object), [&s] { return std::make_unique<LyricObject>(s); }));
        return out;
    }();
    return kinds;
}

const Kind* lyric_kind_of_flag(std::string_view flag) {
    const auto& songs = content::songs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].flag == flag) return lyric_kinds()[i];
    return nullptr;
}

} // namespace lirik::player
