#include "shell/notice.h"

#include <array>
#include <utility>

#include "shell/depths.h"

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
    if (spec().needs_release && global().get("bisadownload100") == Value(0)) game().destroy(this);
}

void Notice::on_step() {
    // The tolerance makes fifty additions of 0.02 equal 1 and keeps the
    // value ninety-nine steps leave next to 0 from counting as below it.
    if (real_lt(a, 1) && real_eq(b, 0)) a += kStep;
    if (real_eq(a, 1)) b = 1;
    if (real_eq(b, 1)) a -= kStep;
    if (real_lt(a, 0)) {
        game().destroy(this);
        return;
    }
    if (int other = spec().gives_way_to; other >= 0 && game().exists(notice_kind(static_cast<NoticeId>(other))))
        game().destroy(this);
}

void Notice::on_draw() {
    Game& g = game();
    g.draw_set_halign(HAlign::Centre);
    g.draw_set_font(4);
    g.draw_set_colour(kBlack);
    g.draw_set_alpha(a);
    g.draw_text(g.view().x + g.room_width() / 2, g.view().y + kBelowViewTop, spec().text);
    g.draw_set_halign(HAlign::Left);
    g.draw_set_alpha(1);
}

} // namespace lirik::shell
