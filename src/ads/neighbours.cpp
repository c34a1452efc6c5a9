#include "ads/neighbours.h"

#include <array>

#include "platform/value.h"
#include "shell/obj_scroll.h"
#include "shell/shared_values.h"

namespace lirik::ads {

namespace {

// Kinds of other subsystems, found by their names once those are registered.
void with_kind(Game& game, const char* name, const std::function<void(Instance&)>& fn) {
    if (const Kind* k = Kinds::find(name)) game.with_all(*k, fn);
}

constexpr std::array<int, shared::kVideoSlots> kVideoSlotSongs{201, 205, 208, 210, 215, 225, 228, 232, 235, 245,
                                              252, 255, 257, 260, 265, 275, 280, 290, 295, 300};
double row_y(int song) { return 2001 + 80.0 * song; }

} // namespace

void for_each_active_row(Game& game, const std::function<void(Instance&)>& fn) { with_kind(game, "obj_play_v2", fn); }

int slot_of_row(const Instance& row) {
    for (size_t k = 0; k < kVideoSlotSongs.size(); ++k)
        if (real_eq(row.y, row_y(kVideoSlotSongs[k]))) return static_cast<int>(k) + 1;
    return 0;
}

void set_row_not_downloaded(Instance& row) { row.image_index = 0; }

void arm_scroller_return(Game& game, int frames) {
    with_kind(game, "obj_buat_kotak", [&](Instance& i) { i.alarm[0] = frames; });
}

void arm_success_notice(Game& game, int frames) {
    with_kind(game, "obj_buat_kotak", [&](Instance& i) { i.alarm[1] = frames; });
}

void arm_failure_notice(Game& game, int frames) {
    with_kind(game, "obj_buat_ini", [&](Instance& i) { i.alarm[0] = frames; });
}

void remove_scrollers(Game& game) {
    game.with_all<shell::ObjScroll>([&](shell::ObjScroll& s) { game.destroy(&s); });
}

} // namespace lirik::ads
