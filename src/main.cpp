// lirik: the app in a desktop window.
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
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) {
            settings = args[++i];
        } else if (args[i] == "--storage" && i + 1 < args.size()) {
            storage = args[++i];
        } else {
            std::cerr << "lirik: unknown option " << args[i]
                      << "\nusage: lirik [--settings FILE] [--storage DIR]\n";
            return 2;
        }
    }
    lirik::Game game(lirik::app::desktop_services(storage, settings));
#ifdef NDEBUG
    game.set_fault_checks(false);  // a release build goes on past such faults
#endif
    lirik::app::add_rooms(game);
    game.start();
    return lirik::run_window(game, window);
}
