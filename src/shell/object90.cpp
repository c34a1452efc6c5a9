#include "shell/object90.h"

namespace lirik::shell {

void Object90::on_create() {
    // Drawing always goes straight to the screen in this runtime: there is
    // no off-screen surface to turn off.
    game().goto_next_room();
    // The request above takes effect at the frame's end, so this still runs.
    std::string os = game().device().os_type();
    if (os == "android" || os == "ios") game().device().keep_screen_awake(true);
}

} // namespace lirik::shell
