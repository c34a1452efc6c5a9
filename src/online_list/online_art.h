#pragma once
// The online list's images, painted by code at first use: the row
// button with one frame per row state, and the title label's card.
namespace lirik::online_list::art {

// The row button: its origin is its top-left, so the figure over it stands
// at half its drawn size; it is drawn 1.05 times as tall as painted.
inline constexpr int kButtonWidth = 126, kButtonHeight = 76;
inline constexpr double kButtonYScale = 1.05;
// Frames, one per row state.
inline constexpr int kFrameNotDownloaded = 0, kFrameDownloading = 1, kFrameDownloaded = 2, kFrameLocked = 3;

int row_button();   // "spr_play_v2", four frames
int label_card();   // "spr_judul_online": the card behind a title, under its button

// The card stands this far above the label's position (its text top is 15 above).
inline constexpr double kCardAboveLabel = 35;

} // namespace lirik::online_list::art
