#pragma once
#include "platform/game.h"

namespace lirik::catalogue {

// Writes four template files. No room places it: its last file would put
// the placeholder "link" into audio links 1 to 100 of the live catalogue.
class WriteLagu : public Instance {
public:
    static constexpr const char* kName = "write_lagu";
    void on_create() override;
};

} // namespace lirik::catalogue
