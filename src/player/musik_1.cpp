#include "player/musik_1.h"

namespace lirik::player {

void Musik1::on_step() { global()["track"] = game().audio().position(global().get("kecepatanlagu").real()); }

void Musik1::on_end_step() { global()["waktu"] = global().get("track"); }

} // namespace lirik::player
