#include "shell/back_ground.h"

#include "shell/backdrop_painter.h"

namespace lirik::shell {

void BackGround::on_create() {
    // The generator is seeded anew with every fresh set of defaults, so
    // the pick differs between runs.
    const Kind& picked = game().choose(kind_of<Object82>(), kind_of<Object94>());
    game().create(picked, 0, 0);
}

} // namespace lirik::shell
