#pragma once
// The services the app runs on: headless (simulated audio clock, ads
// stand-in without a window) for lirik-sim and the tests, and the desktop
// ones for the window. Both register the built-in sound assets in the
// app's sound list order, so sounds 0 to 24 of the list are the 25 songs.
#include "platform/game.h"
#include "sim/script.h"

namespace lirik::app {

Services headless_services(const sim::Options& opt);
Services desktop_services(const std::filesystem::path& storage, const std::filesystem::path& settings);

// Runs a lirik-sim script over the app's own rooms (for road tests).
int run_script(std::istream& script, std::ostream& out, std::ostream& err, const sim::Options& opt);

} // namespace lirik::app
