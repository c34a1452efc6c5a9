/*
 * Assembles the bundle of services the game runs on. The headless and desktop entry points choose
 * the audio and device and pass them to common(), which builds the rest the same way for both and
 * returns the bundle.
 */
#include "app/services.h"

#include "content/songs.h"
#include "platform/ads_standin.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/headless/device.h"
#include "platform/http_curl.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/headless/sim_audio.h"
#include "platform/storage.h"

namespace lirik::app {

namespace {

// Sounds 0 to 24 of the app's list are the built-in songs, in list order.
void add_sound_assets(Audio& audio) {
    for (std::string_view name : content::sound_list()) audio.add_asset(std::string(name), content::sound_file(name));
}

Services common(std::unique_ptr<Audio> audio, std::unique_ptr<Device> device, const std::filesystem::path& storage,
                const std::optional<std::filesystem::path>& settings, HttpOptions http) {
    Services s;
    s.storage = std::make_shared<Storage>(storage);
    // Without a given path, the default settings path is loaded.
    s.settings = Settings::load(settings ? *settings : Settings::default_path());
    s.audio = std::move(audio);
    add_sound_assets(*s.audio);
    // Takes the storage made above, so it has to be built after it.
    s.http = std::make_unique<HttpCurl>(s.storage, std::move(http));
    // The stand-in reads the display the app reads, which the services own.
    s.ads = std::make_unique<AdsStandin>(device.get());
    s.device = std::move(device);
    return s;
}

} // namespace

Services headless_services(const std::filesystem::path& storage, const std::optional<std::filesystem::path>& settings,
                           HttpOptions http) {
    return common(std::make_unique<SimAudio>(), std::make_unique<HeadlessDevice>(), storage, settings,
                  std::move(http));
}

Services desktop_services(const std::filesystem::path& storage, const std::filesystem::path& settings) {
    return common(std::make_unique<AudioMixer>(), std::make_unique<SdlDevice>(), storage, settings, {});
}

} // namespace lirik::app
