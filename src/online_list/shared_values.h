#pragma once
// What the online list names beyond the shell's shared values
// (shell/shared_values.h): its own shared family, the unlock dialog's kind
// and the files of a song.
#include <string>
#include <string_view>

#include "shell/shared_values.h"

namespace lirik::shared {

// The stream the last accepted row tap made for song n: kept apart from
// `song<n>`, which the defaults overwrite, so the next tap releases it.
inline constexpr SharedFamily aliran_n{"aliran"};

} // namespace lirik::shared

namespace lirik::online_list {

using shared::kNotReleased;
// The unlock dialog: the ads' kind, found by its name.
inline constexpr std::string_view kUnlockDialog = "obj_yakin";

// Files of song n in the storage folder.
inline std::string audio_file(int n) { return "song" + std::to_string(n) + ".ogg"; }
inline std::string table_file(int n) { return "algoritma" + std::to_string(n) + ".ini"; }

} // namespace lirik::online_list
