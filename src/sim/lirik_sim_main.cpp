// lirik-sim: the app, headless, driven by a script.
#include "app/app.h"
#include "app/services.h"
#include "sim/script.h"

int main(int argc, char** argv) {
    return lirik::sim::main(argc, argv, lirik::app::headless_services, lirik::app::add_rooms);
}
