#pragma once
// The unlock record "bukavideo.ini": one key per unlocked video slot, in
// section "global". It only grows; the catalogue's reader loads it.
#include <string>
#include <string_view>

#include "catalogue/catalogue_files.h"

namespace lirik {
class Game;
class Storage;
} // namespace lirik

namespace lirik::ads {

inline constexpr std::string_view kUnlockRecordFile = catalogue::kUnlockFile;
inline constexpr std::string_view kUnlockRecordSection = catalogue::kSection;

// "global.bukavideo<k>".
std::string unlock_key(int slot);

// Writes slot k as unlocked: its key holds the number k. The file on disk
// is replaced whole (a temporary file renamed into place), so a crash
// during the write leaves the old record or the new one. False when the
// write failed; the old record is then left as it was.
bool write_unlock(Storage& storage, int slot);

// The same from the game, which logs a failed write and goes on.
void write_unlock(Game& game, int slot);

} // namespace lirik::ads
