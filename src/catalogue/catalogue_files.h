#pragma once
// The online catalogue's files in the storage folder. Every file has one
// section; each key is "global." followed by the name of the shared value
// it fills (shell/shared_values.h names them).
#include <string>
#include <string_view>

#include "platform/shared_state.h"

namespace lirik::catalogue {

inline constexpr std::string_view kSection = "global";
inline constexpr int kReadPeriod = 15;  // frames between two read passes

// The live files.
inline constexpr std::string_view kTitleFile = "global judul.ini";
inline constexpr std::string_view kLinkFile = "global link.ini";
inline constexpr std::string_view kTextFile = "global text.ini";
inline constexpr std::string_view kAlgoFile = "global link algoritma.ini";
inline constexpr std::string_view kInfoFile = "info.ini";
inline constexpr std::string_view kUnlockFile = "bukavideo.ini";  // written by the video unlock

// The key of a shared value: "global.judul7".
inline std::string key_of(std::string_view name) { return std::string(kSection) + "." + std::string(name); }
inline std::string key_of(SharedFamily f, int n) { return key_of(f(n)); }

} // namespace lirik::catalogue
