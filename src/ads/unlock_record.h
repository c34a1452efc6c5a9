#pragma once
// The unlock record "bukavideo.ini": one key per unlocked video slot, in
// section "global". It only grows; the catalogue's reader loads it.
#include <string>

namespace lirik {
class Game;
class Storage;
} // namespace lirik

namespace lirik::ads {

inline constexpr const char* kUnlockRecordFile = "bukavideo.ini";
inline constexpr const char* kUnlockRecordSection = "global";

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
