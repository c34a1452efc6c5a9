#pragma once
// A song room on fakes: an audio service whose voices the test moves by
// hand (or 1/30 s a frame), a device with a settable frame time, and the
// two rooms the song room leaves for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/songs.h"
#include "platform/game.h"
#include "player/player.h"
#include "sim/driver.h"

namespace player_test {

using namespace lirik;

class FakeAudio final : public Audio {
public:
    struct Voice {
        double handle;
        int sound;
        double priority;
        bool loop;
        double pos = 0;
        bool paused = false;
    };
    std::vector<std::string> names;
    std::vector<Voice> voices_;
    std::map<double, double> ended;  // handle -> last position
    std::map<int, double> length;    // seconds; a sound without one plays for ever
    std::vector<Voice> plays;        // every play call, in order
    double volume = 1;
    double advance = 1.0 / 30;  // seconds a frame for voices that are not paused
    int pause_calls = 0, resume_calls = 0;
    double next = 100001;

    void set_sink(EventSink*) override {}
    int add_asset(std::string name, std::filesystem::path) override {
        names.push_back(std::move(name));
        return static_cast<int>(names.size()) - 1;
    }
    int find_asset(std::string_view name) const override {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    int asset_count() const override { return static_cast<int>(names.size()); }
    int create_stream(std::filesystem::path) override { return add_asset("stream", {}); }
    void destroy_stream(int) override {}
    bool opens_as_ogg(const std::filesystem::path&) override { return true; }  // every sound plays here
    double play(int sound, double priority, bool loop) override {
        double h = next++;
        voices_.push_back({h, sound, priority, loop});
        plays.push_back(voices_.back());
        return h;
    }
    double position(double handle) const override {
        for (const Voice& v : voices_)
            if (v.handle == handle) return v.pos;
        auto it = ended.find(handle);
        return it == ended.end() ? 0 : it->second;
    }
    void set_asset_position(int, double) override {}
    bool is_playing(int sound) const override {
        return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == sound; });
    }
    void stop(double handle) override {
        std::erase_if(voices_, [&](const Voice& v) {
            if (v.handle != handle) return false;
            ended[v.handle] = v.pos;
            return true;
        });
    }
    void pause_all() override {
        ++pause_calls;
        for (Voice& v : voices_) v.paused = true;
    }
    void resume_all() override {
        ++resume_calls;
        for (Voice& v : voices_) v.paused = false;
    }
    void stop_all() override {
        for (Voice& v : voices_) ended[v.handle] = v.pos;
        voices_.clear();
    }
    void set_master_volume(double v) override { volume = v; }
    double master_volume() const override { return volume; }
    void end_frame() override {
        std::erase_if(voices_, [&](Voice& v) {
            if (!v.paused) v.pos += advance;
            auto len = length.find(v.sound);
            if (len == length.end() || v.pos < len->second) return false;
            ended[v.handle] = v.pos = len->second;
            return true;
        });
    }
    std::vector<VoiceInfo> voices() const override {
        std::vector<VoiceInfo> out;
        for (const Voice& v : voices_) out.push_back({names[static_cast<size_t>(v.sound)], v.pos, v.paused, v.handle});
        return out;
    }

    // Test controls.
    Voice* voice_of(std::string_view sound) {
        for (Voice& v : voices_)
            if (v.sound == find_asset(sound)) return &v;
        return nullptr;
    }
};

class FakeDevice final : public Device {
public:
    double frame_us = 1e6 / 30;
    bool held = false;  // the system holds the app
    int display_width() const override { return 850; }
    int display_height() const override { return 500; }
    std::string os_type() const override { return "linux"; }
    bool app_paused() const override { return held; }
    double last_frame_us() const override { return frame_us; }
    void keep_screen_awake(bool) override {}
};

// The song room with the player's objects, and stand-ins for the two
// rooms it leaves for (the menu's set-up resets what the player relies on)
// and for the waiting room into a song.
class SongRoom : public ::testing::Test {
protected:
    FakeAudio* audio = nullptr;
    FakeDevice* device = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<sim::Driver> input;
    std::vector<std::string> rooms_entered;

    // Builds the game; `before` sets shared values before the room starts.
    void start(std::vector<Placement> placements, const std::function<void(SharedState&)>& before = {}) {
        Services s;
        auto a = std::make_unique<FakeAudio>();
        audio = a.get();
        for (std::string_view n : content::sound_list()) audio->add_asset(std::string(n), {});
        s.audio = std::move(a);
        auto d = std::make_unique<FakeDevice>();
        device = d.get();
        s.device = std::move(d);
        game = std::make_unique<Game>(std::move(s));
        game->on_log = [this](std::string_view line) {
            std::string l(line);
            if (auto p = l.find(" room "); p != std::string::npos) rooms_entered.push_back(l.substr(p + 6));
        };
        RoomDef song;
        song.name = "room3";
        song.height = player::kSongRoomHeight;
        song.instances = std::move(placements);
        game->add_room(std::move(song));
        RoomDef menu;
        menu.name = "room_menu";
        menu.setup = [](Game& g) {
            g.draw_set_alpha(1);
            g.audio().set_master_volume(1);
            g.global()["waktu"] = 0;
            g.global()["gerak"] = 0;
            g.global()["jalan"] = false;
            g.audio().stop_all();
        };
        game->add_room(std::move(menu));
        RoomDef ads5;
        ads5.name = "room_load_ads5";
        game->add_room(std::move(ads5));
        RoomDef load_ads;  // where a song choice leads
        load_ads.name = "room_load_ads";
        game->add_room(std::move(load_ads));
        game->global()["jalan"] = false;
        game->global()["waktu"] = 0;
        game->global()["gerak"] = 0;
        if (before) before(game->global());
        game->start();
        input = std::make_unique<sim::Driver>(*game);
    }
    void start_song(std::string_view flag) {
        start(player::song_room_placements(), [&](SharedState& g) { g[flag] = true; });
    }

    void frame() { input->frame(); }
    void frames(int n) { input->frames(n); }
    void key(Key k) {
        input->key(k);
        input->frames(2);
    }
    // Press in one frame, release over the same point in the next.
    void tap(double gx, double gy) { input->tap(gx, gy); }
    SharedState& global() { return game->global(); }
    double waktu() { return global().get("waktu").real(); }
    bool paused() { return global().get("jalan").is_true(); }
    std::string room() { return game->room_name(); }
};

inline const content::Song& song_of_row(int row) { return content::songs().at(static_cast<size_t>(row - 1)); }

} // namespace player_test
