#pragma once
// The older song set's own shared values, each named once with its
// meaning: the song flags that the older song buttons set true. Nothing
// reads them, and no lyric object belongs to them. (The older lyric
// objects' flags are named by their records in content/older.h.)
#include <string_view>

namespace lirik::shared {

inline constexpr std::string_view terciptauntukku = "terciptauntukku";      // chosen on tmbl_tercipta_untukku
inline constexpr std::string_view kupinangkau = "kupinangkau";              // chosen on tmbl_kupinang_kau
inline constexpr std::string_view nelbur = "nelbur";                        // chosen on tmb_nelbur
inline constexpr std::string_view nenekkupahlawanku = "nenekkupahlawanku";  // chosen on tmb_nenekku_pahlawanku
inline constexpr std::string_view kesempurnaan = "kesempurnaan";            // tmb_tasmol's, which never acts

} // namespace lirik::shared
