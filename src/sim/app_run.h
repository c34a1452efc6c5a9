#pragma once
// The app's own rooms on the headless services: what lirik-sim runs, and
// what road tests drive.
#include <iosfwd>

#include "sim/script.h"

namespace lirik::sim {

Services app_services(const Options& opt);

// Runs a lirik-sim script over the app's rooms.
int run_app(std::istream& script, std::ostream& out, std::ostream& err, const Options& opt);

} // namespace lirik::sim
