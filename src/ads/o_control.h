#pragma once
#include <string>

#include "platform/game.h"

namespace lirik::ads {

// A holder of a banner identifier for `ads_interestial`; it has no events
// and nothing creates one.
class OControl : public Instance {
public:
    static constexpr const char* kName = "o_control";
    std::string banner_id;
};

} // namespace lirik::ads
