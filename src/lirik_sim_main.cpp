// lirik-sim: the app, headless, driven by a script.
#include "app/app.h"
#include "sim/app_run.h"

int main(int argc, char** argv) { return lirik::sim::main(argc, argv, lirik::sim::app_services, lirik::app::add_rooms); }
