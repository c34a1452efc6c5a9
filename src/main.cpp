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

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lirik::WindowOptions window;
    if (std::string err = lirik::WindowOptions::take_from(args, window); !err.empty()) {
        std::cerr << "lirik: " << err << "\n";
        return 2;
    }
    std::filesystem::path settings = lirik::Settings::default_path();
    std::filesystem::path storage = lirik::Storage::default_folder();
    bool settings_named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) {
            settings = args[++i];
            settings_named = true;
        } else if (args[i] == "--storage" && i + 1 < args.size()) {
            storage = args[++i];
        } else {
            std::cerr << "lirik: unknown option " << args[i]
                      << "\nusage: lirik [--settings FILE] [--storage DIR]\n";
            return 2;
        }
    }
    // A settings file the user names must be there; the default one may be absent.
    std::error_code ec;
    if (settings_named && (!std::filesystem::is_regular_file(settings, ec) || !std::ifstream(settings))) {
        std::cerr << "lirik: cannot read the settings file " << settings.string() << "\n";
        return 2;
    }
    // Before the services, whose sound device would speak up first.
    if (std::string why = lirik::no_display(); !why.empty()) {
        std::cerr << "lirik: cannot open a window: " << why << "\n";
        return 1;
    }
    lirik::Game game(lirik::app::desktop_services(storage, settings));
    // The platform's failures, one line each; the routine log stays silent.
    game.on_failure = [](std::string_view line) { std::cerr << "lirik: " << line << "\n"; };
#ifdef NDEBUG
    game.set_fault_checks(false);  // a release build goes on past such faults
#endif
    lirik::app::add_rooms(game);
    game.start();
    return lirik::run_window(game, window);
}
