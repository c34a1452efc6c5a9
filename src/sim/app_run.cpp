/*
 * Binds the script runner to the app's headless services and rooms, leaving callers only the
 * script, streams and options.
 */
#include "sim/app_run.h"

#include "app/app.h"
#include "app/services.h"

namespace lirik::sim {

Services app_services(const Options& opt) { return app::headless_services(opt.storage, opt.settings); }

int run_app(std::istream& script, std::ostream& out, std::ostream& err, const Options& opt) {
    return run(script, out, err, opt, app_services, app::add_rooms);
}

} // namespace lirik::sim
