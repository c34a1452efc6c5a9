#pragma once
// The shell's images, painted by code at first use: the menu's row
// buttons, bottom bar and fade-in cover, the light menu backdrop and the
// two dark backdrops, and the waiting screens' title chip and waves.
#include <string>

#include "platform/canvas.h"

namespace lirik::shell::art {

// The app's accent, shared by every painted image: violet to purple, and pink.
inline constexpr paint::Rgba kViolet = paint::hex(0x6D4AFF), kPurple = paint::hex(0xB44CFF), kPink = paint::hex(0xFF5FA2);

// A menu row's button: a card kRowWidth by kRowHeight whose top-left is
// the instance's position, with a small shadow margin around it.
inline constexpr int kRowWidth = 800, kRowHeight = 70;
// Where a row's card stands relative to its label: the label's text sits
// in the card's vertical middle.
inline constexpr double kRowX = 25, kRowAboveLabel = 20;

// The bottom bar fills the view's bottom kBarHeight units; its origin is
// its horizontal middle, kBarAboveOrigin units below its top.
inline constexpr int kBarHeight = 56;
inline constexpr double kBarAboveOrigin = 26;

int row_button();    // "spr_tombol_lagu"
int bottom_bar();    // "spr_bg_bawah"
int menu_cover();    // "spr_bkg_menu": as large as the view
int backdrop(int n); // backdrop images 19 (light menu), 20 and 21 (dark): "background19"...; -1 for others
int sprite4();       // the app's title chip, at the top of the waiting screens
int sprite8();       // the waiting screens' emblem and waves, 250 units tall

// A notice's light backing, sized to its text of the given width and
// number of lines in font4; its origin is its top middle, kToastPad above
// the text's top. One per notice name.
inline constexpr double kToastPad = 10;
int toast(const std::string& notice, double text_width, int lines);

} // namespace lirik::shell::art
