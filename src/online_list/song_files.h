#pragma once
// Whether an online song is on the device. Its audio and its timing table
// are fetched apart, so a quit, a kill or a bad table can leave one
// without the other; only the pair, with a whole table, makes a song that
// can play.
#include "platform/storage.h"

namespace lirik::online_list {

// "song<n>.ogg" and "algoritma<n>.ini" both in storage, the table holding
// its completeness mark under its 100th key.
bool song_downloaded(Storage& storage, int n);

} // namespace lirik::online_list
