#pragma once
// lirik-sim: runs the app (or any set of rooms) headless, frame by frame,
// from a script of one command a line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/game.h"

namespace lirik::sim {

struct Options {
    std::filesystem::path storage;                 // the storage folder (created when missing)
    std::optional<std::filesystem::path> settings; // the settings file
    std::optional<uint64_t> seed;
};

using ServicesFactory = std::function<Services(const Options&)>;
using RoomsFactory = std::function<void(Game&)>;

// Exit status: 0 done, 1 a road failed (`until` ran out), 2 a bad script or option.
int run(std::istream& script, std::ostream& out, std::ostream& err, const Options& opt,
        const ServicesFactory& services, const RoomsFactory& rooms);

// The command line: lirik-sim [--storage DIR] [--settings FILE] [--seed N] [SCRIPT]
// (the script from standard input when none is named).
int main(int argc, char** argv, const ServicesFactory& services, const RoomsFactory& rooms);

// One line describing the game: "state frame=... room=... view=x,y alpha=... volume=... kinds=... sounds=...".
std::string state_line(Game& game);

} // namespace lirik::sim
