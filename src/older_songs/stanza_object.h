#pragma once
// The five stanza objects (kupinang_kau, tercipta_untukku, nelbur_lelakimu,
// nenekku_pahlawanku, kesempurnaan_cinta): one class, one kind per member
// of the content's table. Each plays its song's sound once and shows, at
// the middle of the room, the stanza whose windows hold the song clock,
// like a subtitle. The two with second-mark tables also move by them.
#include <string_view>
#include <vector>

#include "content/older.h"
#include "older_songs/second_mark_mover.h"
#include "platform/game.h"

namespace lirik::older_songs {

inline constexpr double kStanzaLineSep = 40;

class StanzaObject : public Instance {
public:
    explicit StanzaObject(const content::StanzaSong& song);
    const content::StanzaSong& song() const { return song_; }
    const SecondMarkMover& mover() const { return mover_; }

    // Plays the sound; keeps no handle and leaves the song clock alone.
    void on_create() override;
    void on_step() override { mover_.step(*this); }
    void on_draw() override;

    // Whether the song clock lies strictly inside one of the stanza's windows.
    static bool shows(const content::Stanza& stanza, const Value& clock);

private:
    const content::StanzaSong& song_;
    SecondMarkMover mover_;
};

// The kinds in the content's order.
const std::vector<const Kind*>& stanza_kinds();
// The kind of the stanza object of this name; null for others.
const Kind* stanza_kind(std::string_view object);

} // namespace lirik::older_songs
