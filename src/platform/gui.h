#pragma once
// The two numbers every backend agrees on: how many frames make a second,
// and the size of the GUI that rooms, views and the screen are laid out in.
namespace lirik {

// The room speed: the frame loop runs this many frames a second, and an
// alarm of kRoomSpeed steps rings one second later.
inline constexpr int kRoomSpeed = 30;
// The GUI in units, whatever the window's size in pixels.
inline constexpr double kGuiWidth = 850, kGuiHeight = 500;

} // namespace lirik
