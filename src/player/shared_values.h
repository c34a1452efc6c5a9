#pragma once
// The song room's own shared values, each named once with its meaning.
// The menu's set-up code gives them their first values.
#include <string_view>

namespace lirik::shared {

inline constexpr std::string_view waktu = "waktu";      // the song clock: seconds of the song now playing
inline constexpr std::string_view jalan = "jalan";      // the pause flag: true while paused
inline constexpr std::string_view gerak = "gerak";      // whole seconds played
inline constexpr std::string_view panjang = "panjang";  // shown by the elapsed-time clock's display

} // namespace lirik::shared
