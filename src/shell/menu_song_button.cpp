/*
 * Builds one button kind per song and, on release, either heads into the song or shows a wait
 * notice. A release passes three gates in turn: clear of the bottom bar, the tap permission
 * ObjScroll writes, and the download state. Choosing a song sets its flag, then requests the
 * waiting room.
 */
#include "shell/menu_song_button.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/art.h"
#include "shell/depths.h"
#include "shell/notice.h"
#include "shell/obj_bg_bawah.h"
#include "shell/room_names.h"
#include "shell/shared_values.h"

namespace lirik::shell {

namespace {

const content::Song& song_of(int row) {
    const auto& all = content::songs();
    if (row < 1 || row > static_cast<int>(all.size())) throw std::out_of_range("no menu row " + std::to_string(row));
    return all[static_cast<size_t>(row - 1)];
}

} // namespace

MenuSongButton::MenuSongButton(int row) : row_(row) {}

const content::Song& MenuSongButton::song() const { return song_of(row_); }

const Kind& MenuSongButton::kind(int row) {
    // Built once, in table order; looking up by row - 1 relies on each song's row being its
    // position plus one.
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> out;
        for (const content::Song& s : content::songs()) {
            int r = s.row;
            out.push_back(&Kinds::add(std::string(s.button), [r] { return std::make_unique<MenuSongButton>(r); }));
        }
        return out;
    }();
    song_of(row);  // rejects a row that does not exist
    return *kinds.at(static_cast<size_t>(row - 1));
}

void MenuSongButton::on_create() {
    sprite_index = art::row_button();
    depth = kDepthRowButton;
    if (song().moves_up) y -= 2;
}

void MenuSongButton::on_release() {
    Game& g = game();
    // Under the bar even in part: the visible part ignores releases too.
    if (g.place_meeting<ObjBgBawah>(*this, x, y)) return;
    if (global().get(shared::mousebisa1) != Value(shared::kTapAllowed)) return;
    // A state that is neither 0 nor 1 leaves the release without effect.
    const Value& busy = global().get(shared::bisadownload99);
    if (busy == Value(1)) {
        if (!g.exists<ObjSedangDownload1>()) g.create<ObjSedangDownload1>(0, 0);
    } else if (busy == Value(0)) {
        global().set(song().flag, true);
        g.goto_room(rooms::kLoadAds);
    }
}

// A label at y 100 puts the card at 80; on_create lifts it to 78 where moves_up is set.
RowPlace row_place(int row) { return {art::kRowX, song_of(row).label_y - art::kRowAboveLabel}; }

} // namespace lirik::shell
