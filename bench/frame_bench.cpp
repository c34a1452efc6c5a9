// One frame of a room like the menu: 600 rows of which 20 are active near
// the view and the rest deactivated, plus the layout of a 48-line lyric.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/game.h"
#include "platform/sprite.h"
#include "platform/text_layout.h"

using namespace lirik;

namespace {

int row_sprite() {
    // The function-local static registers the sprite once, however many rows ask for it. The fill
    // covers 100 x 40 = 4000 pixels, so a change of size must change that count too.
    static int id = Sprites::add({"bench_row", 100, 40, 0, 0, 4, [](uint32_t* p, int) { std::fill(p, p + 4000, ~0u); }});
    return id;
}

struct Row : Instance {
    static constexpr const char* kName = "bench_row";
    void on_create() override { sprite_index = row_sprite(); }
    void on_step() override {
        // Rows leave the frame when they are off screen, as the menu's do.
        auto& v = game().view();
        // 40 is the sprite's height, so a row leaves only when wholly outside. With the view at
        // 2400, the row at 2361 ends at 2401 and stays, while the one at 2321 ends at 2361 and
        // goes.
        if (y + 40 < v.y || y > v.y + v.h) game().deactivate(this);
    }
    void on_draw() override { game().draw_self(*this); }
};

struct Reactivator : Instance {
    static constexpr const char* kName = "bench_reactivator";
    void on_step() override {
        auto& v = game().view();
        // A row that has left can't bring itself back, so this wakes those within 200 units around
        // the view.
        game().activate_region(v.x - 200, v.y - 200, v.w + 400, v.h + 400, true);
    }
};

void BM_FrameWith600Rows(benchmark::State& state) {
    Game game{Services{}};
    RoomDef r;
    r.name = "bench";
    // The last row starts at 2041 + 80 * 300 = 26041 and ends at 26081, inside this height.
    r.height = 26200;
    r.instances.push_back({&kind_of<Reactivator>(), 0, 0});
    for (int n = 1; n <= 300; ++n) {
        r.instances.push_back({&kind_of<Row>(), 725, 2001.0 + 80 * n});
        r.instances.push_back({&kind_of<Row>(), 425, 2041.0 + 80 * n});
    }
    game.add_room(std::move(r));
    game.start();
    game.view().y = 2400;
    FrameInput in;
    // These untimed frames let the far rows leave before the loop starts.
    game.run_frame(in);
    game.run_frame(in);
    int active = 0;
    // The count takes in the Reactivator as well as the rows.
    for (Instance* i : game.instances()) active += i->active() ? 1 : 0;
    state.counters["active"] = active;
    for (auto _ : state) game.run_frame(in);
}
BENCHMARK(BM_FrameWith600Rows)->Unit(benchmark::kMicrosecond);

void BM_Layout48Lines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 48; ++i) text += "aku berjalan di bawah hujan sore yang panjang\r\n";
    for (auto _ : state) {
        auto placed = place_text(0, text, 425, 310, 50, 845, 1, 1, HAlign::Centre, VAlign::Top);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_Layout48Lines)->Unit(benchmark::kMicrosecond);

// The first frame of a text: measured and wrapped anew.
void BM_Layout48LinesFirstTime(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 48; ++i) text += "aku berjalan di bawah hujan sore yang panjang\r\n";
    long n = 0;
    for (auto _ : state) {
        // The growing number makes each text differ from the ones before, so no earlier layout
        // fits it. Building the string is timed too.
        std::string fresh = text + std::to_string(n++);
        auto placed = place_text(0, fresh, 425, 310, 50, 845, 1, 1, HAlign::Centre, VAlign::Top);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_Layout48LinesFirstTime)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
