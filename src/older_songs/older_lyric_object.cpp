/*
 * Turns each record of the content's table into a registered kind whose objects are bound to that
 * record. The lookup by flag relies on kinds and records sharing one order.
 */
#include "older_songs/older_lyric_object.h"

#include <memory>
#include <string>

#include "player/lyric_object.h"
#include "shell/shared_values.h"

namespace lirik::older_songs {

void OlderLyricObject::on_create() {
    Audio& audio = game().audio();
    global()[shared::kecepatanlagu] = audio.play(audio.find_asset(lyric_.sound), lyric_.priority, false);
}

void OlderLyricObject::on_draw() { player::draw_lyric(game(), lyric_.text, kOlderLyricTop, kOlderLineSep); }

const std::vector<const Kind*>& older_lyric_kinds() {
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> out;
        // The factory captures the record by reference, as does the object it makes, so the table
        // must outlive both.
        for (const content::OlderLyric& l : content::older_lyrics())
            out.push_back(&Kinds::add(std::string(l.object), [&l] { return std::make_unique<OlderLyricObject>(l); }));
        return out;
    }();
    return kinds;
}

const Kind* older_lyric_kind_of_flag(std::string_view flag) {
    const auto& all = content::older_lyrics();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].flag == flag) return older_lyric_kinds()[i];
    return nullptr;
}

} // namespace lirik::older_songs
