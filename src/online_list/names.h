#pragma once
// The shared values and files the online list reads and writes, each named
// once here with its meaning.
#include <string>
#include <string_view>

#include "platform/shared_state.h"

namespace lirik::online_list {

// Download-busy flag: 1 while a song download runs.
inline constexpr std::string_view kBusy = "bisadownload99";
// Release flag: 0 only after an accepted tap on a released title; a download starts only at 0.
inline constexpr std::string_view kRelease = "bisadownload100";
// Tap permission: 100 tap allowed, 0 dragging, 10 dialog open.
inline constexpr std::string_view kTapPermission = "mousebisa1";
inline constexpr double kTapAllowed = 100;
// Online-play flag: true once a downloaded online song is chosen.
inline constexpr std::string_view kOnlinePlay = "versi3";

// The catalogue entry of song n.
inline std::string title(int n) { return SharedState::fam("judul", n); }
inline std::string audio_link(int n) { return SharedState::fam("link", n); }
inline std::string table_link(int n) { return SharedState::fam("algo", n); }
// Chosen-song flag: true once song n is handed to the song room.
inline std::string chosen(int n) { return SharedState::fam("ol", n); }
// Audio stream handle of "song<n>.ogg", made anew by every accepted tap.
inline std::string stream(int n) { return SharedState::fam("song", n); }
// The stream the last tap made for song n, kept apart from `song<n>` (which
// the defaults overwrite) so that the next tap can release it.
inline std::string stream_made(int n) { return SharedState::fam("aliran", n); }

// Video slot k: its unlock record (0 locked) and its request mark (1 asked for).
inline std::string unlock_record(int k) { return SharedState::fam("bukavideo", k); }
inline std::string request_mark(int k) { return SharedState::fam("berhasilvideo", k); }

// The release marker: the title of a song that is not out yet.
inline constexpr std::string_view kNotReleased = "Belum Di rilis";

// The unlock dialog, the ads' kind, found by its name.
inline constexpr std::string_view kUnlockDialog = "obj_yakin";

// Files of song n in the storage folder.
inline std::string audio_file(int n) { return "song" + std::to_string(n) + ".ogg"; }
inline std::string table_file(int n) { return "algoritma" + std::to_string(n) + ".ini"; }

} // namespace lirik::online_list
