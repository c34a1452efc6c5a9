/*
 * Drives the buttons from a table that gives each its own flag and the list it writes. Creation
 * and step pick the image; a release either raises the notice or sets the flags and changes room,
 * as bisadownload99 decides. Each table entry becomes a kind in table order, which the lookup by
 * name depends on.
 */
#include "older_songs/older_song_button.h"

#include <memory>
#include <string>

#include "older_songs/older_art.h"
#include "older_songs/shared_values.h"
#include "shell/notice.h"
#include "shell/room_names.h"
#include "shell/shared_values.h"

namespace lirik::older_songs {

namespace {

// Written by three of the active buttons and by tmb_tasmol, in this order.
const std::vector<std::string_view> kNineFlags = {
    shared::kupinangkau, "butirandebu",    "dadali",   "separuhaku",   shared::terciptauntukku,
    "cobalahmengerti",   "cintadalamhati", "mainhati", shared::nenekkupahlawanku,
};

// Appends to a copy, so the shared nine stay as they are for the other buttons.
std::vector<std::string_view> nine_and(std::vector<std::string_view> more) {
    std::vector<std::string_view> out = kNineFlags;
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

} // namespace

const std::vector<OlderButtonDef>& older_button_defs() {
    // Buttons and their factories keep references into this table, so it is built once and never
    // changed.
    static const std::vector<OlderButtonDef> defs = {
        {"tmbl_tercipta_untukku", shared::terciptauntukku, kNineFlags, false},
        {"tmbl_kupinang_kau", shared::kupinangkau, kNineFlags, false},
        {"tmb_nelbur", shared::nelbur,
         {"adaband", "tevrin", "kumbro", "hargai", "katakan", "pemilik", "pergi", "casandra", "wunel", "holbet",
          "jovrak", "last", "skorin", "pradun", "samson", "seventeen", "trobel", shared::nelbur},
         false},
        {"tmb_nenekku_pahlawanku", shared::nenekkupahlawanku, kNineFlags, false},
        {"tmb_tasmol", shared::kesempurnaan, nine_and({"gigiya", shared::kesempurnaan, "menutupmata"}), true},
    };
    return defs;
}

void OlderSongButton::on_create() {
    sprite_index = art::older_button();
    y -= 2;
    // The runtime does not animate sprites, so a stopped animation needs nothing more.
    if (def_.disabled) a = 1;
}

void OlderSongButton::on_step() {
    // Creation gives every button the active image; a disabled one changes to the greyed card in
    // its step, while a is 1.
    if (def_.disabled && Value(a) == Value(1)) sprite_index = art::sprite9();
}

void OlderSongButton::on_release() {
    // Stands before both branches, so a disabled button with a at 1 raises no notice either.
    if (def_.disabled && Value(a) != Value(0)) return;
    Game& g = game();
    SharedState& s = global();
    // The notice asks for a tap; the choice does not (a drag that ends
    // here chooses too). The busy flag holds only 0 or 1, so one acts.
    if (s.get(shared::mousebisa1) == Value(100) && s.get(shared::bisadownload99) == Value(1) &&
        !g.exists<shell::ObjSedangDownload1>())
        g.create<shell::ObjSedangDownload1>(0, 0);
    if (s.get(shared::bisadownload99) == Value(0)) {
        // Every flag of the list is written, which clears an earlier choice in the same group:
        // tmb_nelbur sets 17 flags false and nelbur true.
        for (std::string_view flag : def_.flags) s.set(flag, flag == def_.own_flag);
        g.goto_room(rooms::kLoadAds);
    }
}

const std::vector<const Kind*>& older_button_kinds() {
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> out;
        for (const OlderButtonDef& d : older_button_defs())
            out.push_back(&Kinds::add(d.name, [&d] { return std::make_unique<OlderSongButton>(d); }));
        return out;
    }();
    return kinds;
}

const Kind* older_button_kind(std::string_view name) {
    const auto& defs = older_button_defs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return older_button_kinds()[i];
    return nullptr;
}

} // namespace lirik::older_songs
