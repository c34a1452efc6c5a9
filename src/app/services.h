#pragma once
// The services the app runs on: headless (simulated audio clock, ads
// stand-in without a window) for lirik-sim and the tests, and the desktop
// ones for the window. Both register the built-in sound assets in the
// app's sound list order, so sounds 0 to 24 of the list are the 25 songs.
#include <filesystem>
#include <optional>

#include "platform/game.h"
#include "platform/http_curl.h"

namespace lirik::app {

// The settings file defaults to the user's own when none is given; the
// HTTP options are for tests (a shorter stall, a machine with no network).
Services headless_services(const std::filesystem::path& storage,
                           const std::optional<std::filesystem::path>& settings = std::nullopt, HttpOptions http = {});
Services desktop_services(const std::filesystem::path& storage, const std::filesystem::path& settings);

} // namespace lirik::app
