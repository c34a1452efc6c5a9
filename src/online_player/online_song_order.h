#pragma once
// The order in which the online song player takes the online songs, each
// of 1 to 300 once: 100 down to 1, the even numbers 200 down to 102, 101
// and the odd numbers up to 199, then 300 down to 201. It decides which
// stream the song clock follows and which text lies on top when several
// songs are chosen at once.
#include <array>
#include <cstddef>

#include "shell/shared_values.h"

namespace lirik::online_player {

const std::array<int, shared::kOnlineSongs>& online_song_order();

} // namespace lirik::online_player
