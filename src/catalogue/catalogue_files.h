#pragma once
// The online catalogue's files in the storage folder and the shared values
// they fill. Every file has one section; each key is "global." followed by
// the name of the shared value it fills.
#include <string>
#include <string_view>

namespace lirik::catalogue {

inline constexpr int kSongSlots = 300;   // online songs 1 to 300
inline constexpr int kVideoSlots = 20;   // video slots 1 to 20
inline constexpr int kReadPeriod = 15;   // frames between two read passes
inline constexpr std::string_view kSection = "global";

// The release marker: a title equal to it is a song not released yet; also
// every missing title.
inline constexpr std::string_view kReleaseMarker = "Belum Di rilis";

// The live files.
inline constexpr std::string_view kTitleFile = "global judul.ini";
inline constexpr std::string_view kLinkFile = "global link.ini";
inline constexpr std::string_view kTextFile = "global text.ini";
inline constexpr std::string_view kAlgoFile = "global link algoritma.ini";
inline constexpr std::string_view kInfoFile = "info.ini";
inline constexpr std::string_view kUnlockFile = "bukavideo.ini";  // written by the video unlock

// Shared value families and single values (each also its key word).
inline constexpr std::string_view kTitle = "judul";        // judul<n>: display title of song n
inline constexpr std::string_view kLink = "link";          // link<n>: where song n's audio is
inline constexpr std::string_view kText = "tex";           // tex<n>: lyric of song n, '#' breaks lines
inline constexpr std::string_view kAlgo = "algo";          // algo<n>: where song n's timing table is
inline constexpr std::string_view kInfo = "info";          // info: the catalogue's info text, '#' breaks lines
inline constexpr std::string_view kUnlock = "bukavideo";   // bukavideo<k>: 0 while video slot k is locked
inline constexpr std::string_view kCheckRead = "tesjaringan";  // title 1 of the incoming title file, per frame

// "global.judul7"
inline std::string key_of(std::string_view name) { return std::string(kSection) + "." + std::string(name); }
inline std::string key_of(std::string_view family, int n) { return key_of(std::string(family) + std::to_string(n)); }

} // namespace lirik::catalogue
