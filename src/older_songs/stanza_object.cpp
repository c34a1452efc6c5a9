/*
 * Plays a song's sound when the object is created, lets the mover run in each step, and draws the
 * stanza whose time window holds the song clock. The text is placed by the room's size, not by the
 * object's own position.
 */
#include "older_songs/stanza_object.h"

#include <memory>
#include <string>

#include "player/lyric_object.h"
#include "player/shared_values.h"

namespace lirik::older_songs {

// The mover keeps a reference to these tables, so they must outlive the object.
StanzaObject::StanzaObject(const content::StanzaSong& song)
    : song_(song), mover_(content::second_mark_tables(song.object)) {}

void StanzaObject::on_create() {
    Audio& audio = game().audio();
    audio.play(audio.find_asset(song_.sound), song_.priority, false);
}

// Both bounds are excluded: a window from 10 to 14 shows at 10.5 but not at 10 or 14. A stanza
// without windows never shows.
bool StanzaObject::shows(const content::Stanza& stanza, const Value& clock) {
    for (const content::StanzaWindow& w : stanza.windows)
        if (Value(w.low) < clock && clock < Value(w.high)) return true;
    return false;
}

void StanzaObject::on_draw() {
    Game& g = game();
    g.draw_set_colour(kWhite);
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_valign(VAlign::Middle);
    g.draw_set_font(player::kLyricFont);
    const Value clock = global().get(shared::waktu);
    // Every stanza is tested; the windows never overlap, so one shows at most.
    for (const content::Stanza& stanza : song_.stanzas)
        if (shows(stanza, clock))
            g.draw_text_ext(g.room_width() / 2, g.room_height() / 2, stanza.text, kStanzaLineSep, player::kLyricWrap);
}

const std::vector<const Kind*>& stanza_kinds() {
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> out;
        for (const content::StanzaSong& s : content::stanza_songs())
            out.push_back(&Kinds::add(std::string(s.object), [&s] { return std::make_unique<StanzaObject>(s); }));
        return out;
    }();
    return kinds;
}

const Kind* stanza_kind(std::string_view object) {
    const auto& all = content::stanza_songs();
    // Works because stanza_kinds() adds one kind per song in this same order.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].object == object) return stanza_kinds()[i];
    return nullptr;
}

} // namespace lirik::older_songs
