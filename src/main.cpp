// lirik: the app in a desktop window.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/services.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage.h"
#include "platform/terminal_text.h"

namespace {

constexpr const char* kUsage = "usage: lirik [--settings FILE] [--storage DIR] [--help]\n";

// What --help prints, with the default places as this user's environment makes them.
void print_help() {
    std::cout << kUsage
              << "Plays songs with their lyric scrolling in time, in a window.\n"
                 "  --settings FILE  read the settings from FILE (default "
              << lirik::terminal_text(lirik::Settings::default_path().string())
              << ")\n"
                 "  --storage DIR    keep the catalogue, downloaded songs and unlocks in DIR (default "
              << lirik::terminal_text(lirik::Storage::default_folder().string())
              << ")\n"
                 "  -h, --help       print this and exit\n";
}

int usage_error(const std::string& why) {
    std::cerr << "lirik: " << lirik::terminal_text(why) << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lirik::WindowOptions window;
    if (std::string err = lirik::WindowOptions::take_from(args, window); !err.empty()) {
        std::cerr << "lirik: " << lirik::terminal_text(err) << "\n";
        return 2;
    }
    std::filesystem::path settings = lirik::Settings::default_path();
    std::filesystem::path storage = lirik::Storage::default_folder();
    bool settings_named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--help" || args[i] == "-h") {
            print_help();
            return 0;
        } else if (args[i] == "--settings") {
            if (!has_value) return usage_error("--settings needs a file");
            settings = args[++i];
            settings_named = true;
        } else if (args[i] == "--storage") {
            if (!has_value) return usage_error("--storage needs a folder");
            storage = args[++i];
        } else {
            return usage_error("unknown option " + args[i]);
        }
    }
    // A settings file the user names must be there; the default one may be absent.
    std::error_code ec;
    if (settings_named && (!std::filesystem::is_regular_file(settings, ec) || !std::ifstream(settings))) {
        std::cerr << "lirik: cannot read the settings file " << lirik::terminal_text(settings.string()) << "\n";
        return 2;
    }
    // A file refused whole would otherwise leave every setting at its default unsaid.
    if (std::string why = lirik::Settings::refusal(settings); !why.empty())
        std::cerr << "lirik: settings file " << lirik::terminal_text(settings.string()) << " refused: it holds " << why
                  << "; every setting keeps its default\n";
    // A key the program does not take keeps nothing from its default: most
    // likely a misspelt name, or one outside its section. Said, then run on.
    for (const auto& key : lirik::Settings::unknown_keys(settings))
        std::cerr << "lirik: unknown key " << lirik::terminal_text(key.name) << " in the settings file "
                  << lirik::terminal_text(settings.string())
                  << (key.section == "settings" ? "" : " (not under [settings])") << "\n";
    // Before the services, whose sound device would speak up first.
    if (std::string why = lirik::no_display(); !why.empty()) {
        std::cerr << "lirik: cannot open a window: " << lirik::terminal_text(why) << "\n";
        return 1;
    }
    lirik::Game game(lirik::app::desktop_services(storage, settings));
    // The built-in songs need no storage: said once, then run on. Nothing
    // that fails for it later (a transfer, a store) is said again.
    if (const std::string& why = game.storage().problem(); !why.empty())
        std::cerr << "lirik: " << lirik::terminal_text(why)
                  << "; running on without it: the built-in songs play, nothing is downloaded or kept\n";
    // The platform's failures, one line each; the routine log stays silent.
    game.on_failure = [](std::string_view line) { std::cerr << "lirik: " << line << "\n"; };
#ifdef NDEBUG
    game.set_fault_checks(false);  // a release build goes on past such faults
#endif
    lirik::app::add_rooms(game);
    game.start();
    return lirik::run_window(game, window);
}
