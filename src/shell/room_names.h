#pragma once
// The app's rooms, named once: the shell's and the player's objects go
// from one to another by these names, and the app builds the rooms under them.
#include <string_view>

namespace lirik::rooms {

inline constexpr std::string_view kStart = "room2";                 // start-up, once per run
inline constexpr std::string_view kMenu = "room_menu";              // the song menu
inline constexpr std::string_view kLoadAds = "room_load_ads";       // the waiting screen into a song
inline constexpr std::string_view kSong = "room3";                  // the song room
inline constexpr std::string_view kLoadAdsBack = "room_load_ads5";  // the waiting screen after Back

} // namespace lirik::rooms
