#pragma once
// The services the app uses, each behind a small interface. Real and
// simulated implementations live beside this header.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async_event.h"

namespace lirik {

class DrawList;

// Sounds are named by a sound id (assets first, from 0, in the order they
// were added; streams get ids of their own). Playing returns a handle
// (never 0) that names one playing voice.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void set_sink(EventSink* sink) = 0;

    virtual int add_asset(std::string name, std::filesystem::path file) = 0;
    virtual int find_asset(std::string_view name) const = 0;  // -1 when unknown
    virtual int asset_count() const = 0;
    // Creating a stream neither opens nor decodes the file; playing does.
    virtual int create_stream(std::filesystem::path file) = 0;
    virtual void destroy_stream(int sound) = 0;
    // Whether a stream of this file would play: it opens as OGG Vorbis of a
    // playable format, as every play tests its file, and holds some audio,
    // so that its playback moves; and its stream is whole, so that it plays
    // to the song's end.
    virtual bool opens_as_ogg(const std::filesystem::path& file) = 0;

    virtual double play(int sound, double priority, bool loop) = 0;
    // Seconds heard of the voice; 0 for a handle that names no started sound.
    virtual double position(double handle) const = 0;
    virtual void set_asset_position(int sound, double seconds) = 0;
    // Any voice of this sound; a paused voice counts as playing.
    virtual bool is_playing(int sound) const = 0;
    virtual void stop(double handle) = 0;
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;
    virtual void stop_all() = 0;
    virtual void set_master_volume(double v) = 0;
    virtual double master_volume() const = 0;

    // Called by the frame loop once at the end of every frame.
    virtual void end_frame() = 0;

    struct VoiceInfo {
        std::string name;  // asset name, or the stream's file name
        double position = 0;
        bool paused = false;
        double handle = 0;  // what play returned for it
    };
    virtual std::vector<VoiceInfo> voices() const = 0;
};

// What a download brings, which bounds its size: an INI file (a catalogue
// file or a timing table) or a song's audio. No server fills the disk.
enum class HttpKind { Ini, Song };
constexpr long long kMaxIniBytes = 16ll << 20;
constexpr long long kMaxSongBytes = 256ll << 20;
constexpr long long max_bytes(HttpKind kind) { return kind == HttpKind::Song ? kMaxSongBytes : kMaxIniBytes; }

class Http {
public:
    virtual ~Http() = default;
    virtual void set_sink(EventSink* sink) = 0;
    // Starts a download of url into the storage file `file_name`; returns its
    // id at once. A file longer than its kind allows fails.
    virtual double get_file(const std::string& url, std::string_view file_name, HttpKind kind) = 0;
    // Polled once between frames; delivers progress and completion events.
    virtual void poll() = 0;
    // Whether url can be fetched now: a link that names this machine
    // always can; others while the machine has a network. The override
    // answers for every link.
    virtual bool network_connected(std::string_view url) const = 0;
    virtual void set_network_override(std::optional<bool> up) = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void set_sink(EventSink* sink) = 0;
    virtual void init(const std::string& interstitial_id, const std::string& app_id) = 0;
    virtual void load_interstitial() = 0;
    virtual void show_interstitial() = 0;
    virtual void load_rewarded(const std::string& rewarded_id) = 0;
    virtual void show_rewarded() = 0;
    virtual void banner_add(const std::string& banner_id, int size_code) = 0;
    virtual void banner_move(double x, double y) = 0;
    virtual void banner_remove() = 0;
    virtual double banner_width() const = 0;
    virtual double banner_height() const = 0;

    // Frame loop hooks: advance timers (events go to the sink), take the
    // touch while a full-screen ad covers the window, draw the overlays in
    // display pixels.
    virtual void begin_frame() = 0;
    virtual bool covers_screen() const = 0;
    virtual void touch(bool pressed, bool released, double display_x, double display_y) = 0;
    virtual void draw(DrawList& out, int display_w, int display_h) const = 0;
    // Headless controls: watch the showing ad to its end, or close it early.
    virtual void watch() = 0;
    virtual void skip() = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    virtual std::string os_type() const = 0;  // "linux", "android", "ios", ...
    virtual bool app_paused() const = 0;
    virtual double last_frame_us() const = 0;
    virtual void keep_screen_awake(bool on) = 0;
};

struct Settings {
    std::string ads_app_id;
    std::string ads_banner_id;
    std::string ads_interstitial_id;
    std::string ads_rewarded_id;
    std::string link_judul;      // "global judul.ini"
    std::string link_link;       // "global link.ini"
    std::string link_text;       // "global text.ini"
    std::string link_algoritma;  // "global link algoritma.ini"
    std::string link_info;       // "info.ini"
    std::string check_title;     // the catalogue check title

    static Settings defaults();
    // Missing file or keys read their defaults.
    static Settings load(const std::filesystem::path& file);
    // The keys of the file that load() does not take, in file order, each
    // with its section: "settings" for a name it does not know, another
    // (or "" before any header) for a key outside that section.
    struct UnknownKey {
        std::string section, name;
    };
    static std::vector<UnknownKey> unknown_keys(const std::filesystem::path& file);
    // Why the file gives no setting at all though it holds some (more keys
    // than an INI file may hold): every setting then keeps its default.
    // Empty when it was read.
    static std::string refusal(const std::filesystem::path& file);
    static std::filesystem::path default_path();
};

} // namespace lirik
