// The settings file: ad identifiers, catalogue links and the catalogue
// check title. Built-in defaults point the catalogue at a sample served
// on loopback, so a fresh checkout runs without any outside service.
#include <algorithm>
#include <array>

#include "platform/services.h"
#include "platform/storage.h"

namespace lirik {

namespace {

constexpr const char* kSection = "settings";
#define LIRIK_STR2(x) #x
#define LIRIK_STR(x) LIRIK_STR2(x)
// The port is the build's, shared with the sample's own links and its server.
constexpr const char* kCatalogueHost = "http://127.0.0.1:" LIRIK_STR(LIRIK_CATALOGUE_PORT) "/";

// Each blank of a remote file name travels as "%20".
std::string catalogue_link(std::string_view remote_name) {
    std::string url = kCatalogueHost;
    for (char c : remote_name) url += c == ' ' ? std::string("%20") : std::string(1, c);
    return url + "?dl=1";
}

struct Field {
    const char* key;
    std::string Settings::*member;
};

constexpr std::array<Field, 10> kFields{{
    {"ads_app_id", &Settings::ads_app_id},
    {"ads_banner_id", &Settings::ads_banner_id},
    {"ads_interstitial_id", &Settings::ads_interstitial_id},
    {"ads_rewarded_id", &Settings::ads_rewarded_id},
    {"link_judul", &Settings::link_judul},
    {"link_link", &Settings::link_link},
    {"link_text", &Settings::link_text},
    {"link_algoritma", &Settings::link_algoritma},
    {"link_info", &Settings::link_info},
    {"check_title", &Settings::check_title},
}};

} // namespace

Settings Settings::defaults() {
    Settings s;
    // Placeholder identifiers of our own; the local stand-in of the ads
    // SDK accepts any, and a real build supplies its ad service's.
    s.ads_app_id = "lirik-ads-app-0000";
    s.ads_banner_id = "lirik-ads-banner-0001";
    s.ads_interstitial_id = "lirik-ads-interstitial-0002";
    s.ads_rewarded_id = "lirik-ads-rewarded-0003";
    s.link_judul = catalogue_link("global judul.ini");
    s.link_link = catalogue_link("global link.ini");
    s.link_text = catalogue_link("global text.ini");
    s.link_algoritma = catalogue_link("global link algoritma.ini");
    s.link_info = catalogue_link("info.ini");
    // Title 1 of a genuine catalogue ("band - title", 27 characters); the
    // loopback sample carries it.
    s.check_title = "Lirik Band - Lagu Pertamaku";
    return s;
}

Settings Settings::load(const std::filesystem::path& file) {
    Settings s = defaults();
    Ini ini(file);
    for (const Field& f : kFields) s.*f.member = ini.read_string(kSection, f.key, s.*f.member);
    return s;
}

std::vector<Settings::UnknownKey> Settings::unknown_keys(const std::filesystem::path& file) {
    std::vector<UnknownKey> out;
    for (const auto& [section, keys] : Ini(file).contents())
        for (const auto& entry : keys) {
            const std::string& name = entry.first;
            const bool known = section == kSection && std::ranges::any_of(kFields, [&](const Field& f) {
                                   return name == f.key;
                               });
            if (!known) out.push_back({section, name});
        }
    return out;
}

std::string Settings::refusal(const std::filesystem::path& file) { return Ini(file).refusal(); }

std::filesystem::path Settings::default_path() { return user_folder("XDG_CONFIG_HOME", ".config") / "settings.ini"; }

} // namespace lirik
