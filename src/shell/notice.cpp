/*
 * Fades a notice in and out by stepping its opacity, then destroys it. on_step raises a while b is
 * 0 and lowers it once b is 1; on_draw applies a to both backing and text. A notice can also end
 * early, at creation or when the one it gives way to exists.
 */
#include "shell/notice.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text_layout.h"
#include "shell/art.h"
#include "shell/depths.h"
#include "shell/shared_values.h"

namespace lirik::shell {

const Kind& notice_kind(NoticeId id) {
    static const auto kinds = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<const Kind*, kNoticeCount>{&kind_of<NoticeKind<static_cast<NoticeId>(I)>>()...};
    }(std::make_index_sequence<kNoticeCount>{});
    return *kinds[static_cast<size_t>(id)];
}

void Notice::on_create() {
    a = 0;
    b = 0;
    depth = kDepthNotice;
    if (spec().needs_release && global().get(shared::bisadownload100) == Value(0)) game().destroy(this);
}

void Notice::on_step() {
    // The tolerance makes fifty additions of 0.02 equal 1 and keeps the
    // value ninety-nine steps leave next to 0 from counting as below it.
    if (real_lt(a, 1) && real_eq(b, 0)) a += kStep;
    // The step that reaches 1 also begins the descent: step 50 ends at 0.98, step 99 next to 0,
    // and step 100 drops below it.
    if (real_eq(a, 1)) b = 1;
    if (real_eq(b, 1)) a -= kStep;
    if (real_lt(a, 0)) {
        game().destroy(this);
        return;
    }
    if (int other = spec().gives_way_to; other >= 0 && game().exists(notice_kind(static_cast<NoticeId>(other))))
        game().destroy(this);
}

int Notice::toast() const {
    // One image per notice id, shared by its instances and made at first draw; -1 marks one not
    // made yet.
    static std::array<int, kNoticeCount> ids = [] {
        std::array<int, kNoticeCount> a;
        a.fill(-1);
        return a;
    }();
    int& id = ids[static_cast<size_t>(id_)];
    if (id < 0) {
        double width = 0;
        auto lines = layout_lines(4, spec().text, -1);
        for (const TextLine& l : lines) width = std::max(width, l.width);
        id = art::toast(spec().name, width, static_cast<int>(lines.size()));
    }
    return id;
}

void Notice::on_draw() {
    Game& g = game();
    const double cx = g.view().x + g.room_width() / 2, top = g.view().y + kBelowViewTop;
    g.draw_sprite_ext(toast(), 0, cx, top, 1, 1, a);
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_font(4);
    g.draw_set_colour(kBlack);
    g.draw_set_alpha(a);
    g.draw_text(cx, top, spec().text);
    g.draw_set_halign(HAlign::Left);
    // Painters draw with the current alpha, so leaving a here would fade them too.
    g.draw_set_alpha(1);
}

} // namespace lirik::shell
