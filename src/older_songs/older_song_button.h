#pragma once
// The five older song buttons (tmbl_tercipta_untukku, tmbl_kupinang_kau,
// tmb_nelbur, tmb_nenekku_pahlawanku, tmb_tasmol): one rule over a table
// of the song flags each writes. A release over an active one chooses its
// song (its own flag true, the others of its group false) and goes to the
// waiting room; while a download runs, a tap raises the wait notice
// instead. tmb_tasmol is disabled for good and ignores every release.
#include <string_view>
#include <vector>

#include "platform/game.h"

namespace lirik::older_songs {

struct OlderButtonDef {
    const char* name;
    std::string_view own_flag;            // set true
    std::vector<std::string_view> flags;  // written in this order, all false but own_flag
    bool disabled;                        // only tmb_tasmol
};

// The five in the order above.
const std::vector<OlderButtonDef>& older_button_defs();

class OlderSongButton : public Instance {
public:
    explicit OlderSongButton(const OlderButtonDef& def) : def_(def) {}
    const OlderButtonDef& def() const { return def_; }

    double a = 0;  // tmb_tasmol's switch: 1 disabled, 0 enabled; nothing sets it to 0

    void on_create() override;
    void on_step() override;
    void on_release() override;

private:
    const OlderButtonDef& def_;
};

// The kinds in the order of older_button_defs().
const std::vector<const Kind*>& older_button_kinds();
const Kind* older_button_kind(std::string_view name);

} // namespace lirik::older_songs
