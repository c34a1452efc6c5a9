/*
 * Stores a video unlock as one key in the unlock file. The game's overload hands the work to the
 * storage one and logs the slot's key if closing the file reports failure.
 */
#include "ads/unlock_record.h"

#include "platform/game.h"
#include "platform/storage.h"
#include "shell/shared_values.h"

namespace lirik::ads {

std::string unlock_key(int slot) { return catalogue::key_of(shared::bukavideo_n, slot); }

bool write_unlock(Storage& storage, int slot) {
    Ini ini(storage, kUnlockRecordFile);
    // Slot 7, for example, is written as global.bukavideo7 with the value 7.
    ini.write_real(kUnlockRecordSection, unlock_key(slot), slot);
    return ini.close();
}

void write_unlock(Game& game, int slot) {
    if (!write_unlock(game.storage(), slot))
        game.log("storage", "write failed " + std::string(kUnlockRecordFile) + " " + unlock_key(slot));
}

} // namespace lirik::ads
