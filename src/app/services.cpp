#include "app/services.h"

#include "app/app.h"
#include "content/songs.h"
#include "platform/ads_standin.h"
#include "platform/audio_mixer.h"
#include "platform/device.h"
#include "platform/http_curl.h"
#include "platform/sdl_backend.h"
#include "platform/sim_audio.h"
#include "platform/storage.h"

namespace lirik::app {

namespace {

// Sounds 0 to 24 of the app's list are the built-in songs, in list order.
void add_sound_assets(Audio& audio) {
    for (std::string_view name : content::sound_list()) audio.add_asset(std::string(name), content::sound_file(name));
}

Services common(std::unique_ptr<Audio> audio, std::unique_ptr<Device> device, const std::filesystem::path& storage,
                const std::optional<std::filesystem::path>& settings) {
    Services s;
    s.storage = std::make_shared<Storage>(storage);
    s.settings = Settings::load(settings ? *settings : Settings::default_path());
    s.audio = std::move(audio);
    add_sound_assets(*s.audio);
    s.http = std::make_unique<HttpCurl>(*s.storage);
    s.ads = std::make_unique<AdsStandin>();
    s.device = std::move(device);
    return s;
}

} // namespace

Services headless_services(const sim::Options& opt) {
    return common(std::make_unique<SimAudio>(), std::make_unique<HeadlessDevice>(), opt.storage, opt.settings);
}

Services desktop_services(const std::filesystem::path& storage, const std::filesystem::path& settings) {
    return common(std::make_unique<AudioMixer>(), std::make_unique<SdlDevice>(), storage, settings);
}

int run_script(std::istream& script, std::ostream& out, std::ostream& err, const sim::Options& opt) {
    return sim::run(script, out, err, opt, headless_services, add_rooms);
}

} // namespace lirik::app
