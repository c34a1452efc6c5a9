#pragma once
// The older song buttons' images, painted by code at first use.
namespace lirik::older_songs::art {

// A card kButtonWidth by kButtonHeight whose top-left is the instance's position.
inline constexpr int kButtonWidth = 360, kButtonHeight = 64;

int older_button();  // "spr_tombol_lama": the four active buttons
int sprite9();       // the disabled button: the same card, greyed, with a lock

} // namespace lirik::older_songs::art
