#pragma once
// The unlock dialog's images, painted by code at first use.
namespace lirik::ads::art {

// The box: 440 by 300 units, its origin in its middle.
inline constexpr int kBoxWidth = 440, kBoxHeight = 300;
// An answer: 140 by 56 units, its origin 32 units below its top, so the
// answer's text, whose top stands 15 units above the origin, sits in its middle.
inline constexpr int kAnswerWidth = 140, kAnswerHeight = 56;
inline constexpr double kAnswerOriginY = 32;
inline constexpr int kAnswerYa = 0, kAnswerTidak = 1;  // frames

int dialog_box();     // "spr_yakin"
int answer_button();  // "spr_jawaban": frame 0 "Ya", frame 1 "Tidak"

} // namespace lirik::ads::art
