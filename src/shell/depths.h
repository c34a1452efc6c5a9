#pragma once
// The shell's drawing order: greater depth is drawn first.
namespace lirik::shell {

inline constexpr double kDepthBackdrop = 1000;   // full-view backdrops
inline constexpr double kDepthScenery = 900;     // waves and emblems over a backdrop
inline constexpr double kDepthRowButton = 100;   // under their labels
inline constexpr double kDepthLabels = 0;
inline constexpr double kDepthTitleChip = 800;    // the waiting screens' title, over their scenery
inline constexpr double kDepthBottomBar = -500;
inline constexpr double kDepthCover = -1000;     // over the whole menu while it fades in
inline constexpr double kDepthNotice = -1100;    // over the cover: a notice shows from the menu's first frame

} // namespace lirik::shell
