#pragma once
// The online rows' drawing order: the title's card under its button.
namespace lirik::online_list {

inline constexpr double kDepthOnlineLabel = 110;
inline constexpr double kDepthOnlineButton = 100;

} // namespace lirik::online_list
