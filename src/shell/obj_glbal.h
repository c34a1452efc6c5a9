#pragma once
#include "platform/game.h"

namespace lirik::shell {

// Gives the shared values their defaults, each time one is created.
class ObjGlbal : public Instance {
public:
    static constexpr const char* kName = "obj_glbal";
    void on_create() override;

    // The song flags of the older song set, which no menu row sets.
    static constexpr const char* kOlderSongFlags[] = {"separuhaku", "butirandebu", "samson", "seventeen",
                                                      "cintadalamhati", "nelbur", "kupinangkau",
                                                      "terciptauntukku", "nenekkupahlawanku", "kesempurnaan"};
};

} // namespace lirik::shell
