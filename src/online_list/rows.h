#pragma once
// Where the online list's rows stand and which song each belongs to. A
// row button or a title label finds its song from its own exact y, never
// from a stored number, so every per-song rule is one rule over n.
#include <array>
#include <optional>

#include "shell/shared_values.h"

namespace lirik::online_list {

inline constexpr int kSongs = shared::kOnlineSongs;  // online song numbers n = 1 .. 300
inline constexpr int kListOffset = 25;  // the list number is n + 25, after the built-in rows

inline constexpr double kButtonX = 725, kLabelX = 425;
inline constexpr double kRowPitch = 80;
inline constexpr double kButtonBase = 2001, kLabelBase = 2041;

inline constexpr double button_y(int n) { return kButtonBase + kRowPitch * n; }
inline constexpr double label_y(int n) { return kLabelBase + kRowPitch * n; }

// n whose position equals y exactly; none for any other height.
std::optional<int> song_at(double y, double base);
inline std::optional<int> song_of_button(double y) { return song_at(y, kButtonBase); }
inline std::optional<int> song_of_label(double y) { return song_at(y, kLabelBase); }

// The video slot table: slot k (1 .. 20) locks online song kVideoSlots[k - 1].
inline constexpr int kVideoSlotCount = shared::kVideoSlots;
inline constexpr std::array<int, kVideoSlotCount> kVideoSlots{201, 205, 208, 210, 215, 225, 228, 232, 235, 245,
                                                              252, 255, 257, 260, 265, 275, 280, 290, 295, 300};
// The slot k of song n, when n is a lockable song.
std::optional<int> video_slot_of(int n);

} // namespace lirik::online_list
