#pragma once
// The timing-table loader: when the song room starts, fills the timing
// table from the chosen online song's file.
#include <array>

#include "platform/game.h"
#include "shell/shared_values.h"

namespace lirik::timing {

inline constexpr int kSongs = shared::kOnlineSongs;
inline constexpr int kMarks = shared::kTimeMarks;

// The order in which chosen songs are read; the last one read keeps the
// table: 300 down to 201, then 1 up to 100, then 200 down to 101.
const std::array<int, kSongs>& load_order();

// Fills `algoritma1` .. `algoritma100` from "algoritma<n>.ini" of every
// chosen song n in load order; a missing key, or a missing file, gives 0.
void load_timing_table(Game& game);

class ObjRead2 final : public Instance {
public:
    static constexpr const char* kName = "obj_read2";
    void on_create() override { load_timing_table(game()); }
};

} // namespace lirik::timing
