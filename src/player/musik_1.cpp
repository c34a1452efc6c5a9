/*
 * Follows whichever sound handle kecepatanlagu holds at each step, publishing its position in two
 * phases.
 */
#include "player/musik_1.h"

#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace lirik::player {

void Musik1::on_step() { global()[shared::track] = game().audio().position(global().get(shared::kecepatanlagu).real()); }

void Musik1::on_end_step() { global()[shared::waktu] = global().get(shared::track); }

} // namespace lirik::player
