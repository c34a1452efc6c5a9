#include "online_list/object28.h"

#include <string>

#include "online_list/depths.h"
#include "online_list/leave_view.h"
#include "online_list/shared_values.h"
#include "online_list/online_art.h"
#include "online_list/rows.h"

namespace lirik::online_list {

std::optional<int> Object28::song() const { return song_of_label(y); }

void Object28::on_create() {
    sprite_index = art::label_card();
    depth = kDepthOnlineLabel;
}

void Object28::on_end_step() {
    // Judged after every step, as the row buttons do.
    if (outside_view(*this)) game().deactivate(this);
}

void Object28::on_draw() {
    Game& g = game();
    g.draw_self(*this);
    g.draw_set_font(kFont);
    g.draw_set_colour(kBlack);
    g.draw_set_halign(HAlign::Left);
    g.draw_set_valign(VAlign::Top);
    auto n = song();
    if (!n) return;
    // Read every frame, so a title the catalogue changes shows at once.
    // Only the part the layout draws is copied: a catalogue's title may be of any length.
    const Value& title = global().get(shared::judul_n(*n));
    std::string label = std::to_string(*n + kListOffset) + ". ";
    if (title.is_text())
        label += std::string_view(title.text()).substr(0, kMaxLaidOutBytes);
    else
        label += title.to_string();
    g.draw_text(x - kTextLeft, y - kTextAbove, label);
}

} // namespace lirik::online_list
