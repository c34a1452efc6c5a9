#pragma once
// The shared values whose defaults the shell gives (obj_glbal, and the
// set-up codes of the start-up room and the menu), each named once with
// its meaning. Song flags are named by the songs' own records. The song
// room's own values are in player/shared_values.h.
#include <string_view>

#include "platform/shared_state.h"

namespace lirik::shared {

// Menu, tap and download state.
inline constexpr std::string_view mousebisa1 = "mousebisa1";  // tap permission: 100 allowed, 0 dragging or no finger, 10 dialog open
inline constexpr double kTapAllowed = 100, kTapDialogOpen = 10;  // its values that let a tap act, and while a dialog is open
inline constexpr std::string_view scrol100 = "scrol100";      // the menu view's top to restore when the menu opens again
inline constexpr std::string_view bisadownload99 = "bisadownload99";    // 1 while an online download runs
inline constexpr std::string_view bisadownload100 = "bisadownload100";  // 0 after a tap on a released online title, else 1

// The online catalogue, 300 songs.
inline constexpr int kOnlineSongs = 300;
inline constexpr SharedFamily judul_n{"judul"};  // title of online song n; kNotReleased until released
inline constexpr std::string_view kNotReleased = "Belum Di rilis";  // the title of a song not released yet, and every missing title
inline constexpr SharedFamily link_n{"link"};    // link of the song's audio
inline constexpr SharedFamily tex_n{"tex"};      // the song's lyric text, '#' between lines
inline constexpr SharedFamily algo_n{"algo"};    // link of the song's timing table
inline constexpr SharedFamily song_n{"song"};    // the audio stream opened for the song
inline constexpr SharedFamily ol_n{"ol"};        // true when online song n is the one to play
inline constexpr std::string_view info = "info";                // the catalogue's info text, '#' between lines
inline constexpr std::string_view tesjaringan = "tesjaringan";  // first incoming title, kept for the catalogue check

// The chosen online song's timing table and the video slots.
inline constexpr int kTimeMarks = 100, kVideoSlots = 20;
inline constexpr SharedFamily algoritma_n{"algoritma"};  // time mark n, seconds of the song clock; 100 also the completeness mark
inline constexpr double kCompleteMark = 500;  // the 100th mark of a whole timing table
// A 100th mark that makes the table whole: the mark, within the tolerance of every comparison of values.
inline bool is_complete_mark(double hundredth) { return real_eq(hundredth, kCompleteMark); }
inline constexpr SharedFamily bukavideo_n{"bukavideo"};  // video slot n unlocked when not 0
inline constexpr SharedFamily berhasilvideo_n{"berhasilvideo"};  // 1 after a tap on slot n's locked row, until cleared

// The song now playing.
inline constexpr std::string_view kecepatanlagu = "kecepatanlagu";  // handle of the sound instance now playing
inline constexpr std::string_view track = "track";      // its track position, seconds, as read this frame
inline constexpr std::string_view versi3 = "versi3";    // the song being started is an online song
inline constexpr std::string_view dataada = "dataada";  // the song clock has been above 0

// The older online list, 31 to 57.
inline constexpr int kOlderListFirst = 31, kOlderListLast = 57;
inline constexpr SharedFamily v_n{"v"};        // never set true
inline constexpr SharedFamily lagu_n{"lagu"};  // read by nothing

// Given defaults and read by nothing.
inline constexpr std::string_view versi2 = "versi2";
inline constexpr std::string_view judul = "judul";  // one value, not the family judul_n
inline constexpr std::string_view bisadownload = "bisadownload";
inline constexpr std::string_view volume = "volume";
inline constexpr std::string_view bisarecord = "bisarecord";
inline constexpr std::string_view hapustmblrecord = "hapustmblrecord";
inline constexpr std::string_view restart = "restart";
inline constexpr std::string_view posisi = "posisi";
inline constexpr std::string_view q = "q";
inline constexpr std::string_view rekam = "rekam";  // set true on every entry into the menu

} // namespace lirik::shared
