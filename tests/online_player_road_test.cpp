// Roads of an online song through the app's own rooms: downloaded over a
// real HTTP server on loopback, played in the song room with its lyric
// stepped by its timing table, paused, left by Back, ended; and the data
// check's outcomes, each back to a menu that offers the download again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "content/songs.h"
#include "platform/headless/sim_audio.h"
#include "loopback_server.h"
#include "ogg_writer.h"
#include "online_list_support.h"
#include "online_player/obj_periksa_data.h"
#include "platform/sdl/shot.h"
#include "player/kembali_kemenu.h"
#include "player/lyric_object.h"
#include "player/shared_values.h"
#include "shell/shared_values.h"

namespace online_test {
namespace {

using lirik::testing::LoopbackServer;
using lirik::testing::Route;
using online_player::ObjPeriksaData;

constexpr double kSongSeconds = 4.0;
// The song's marks; the spare keys hold a time past its end, 100 the completeness mark.
const std::vector<double> kMarks = {0.6, 1.2, 1.8, 1.81, 3.0};
constexpr double kSpare = 600;
const std::string kLyric = "Satu#Dua#Tiga#Empat#Lima";

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ogg_body(double seconds) {
    auto tmp = std::filesystem::temp_directory_path() / ("lirik-online-song-" + std::to_string(::getpid()) + ".ogg");
    lirik::testing::write_tone(tmp, 22050, 1, seconds);
    std::string body = read_all(tmp);
    std::filesystem::remove(tmp);
    return body;
}
const std::string& good_audio() {
    static const std::string body = ogg_body(kSongSeconds);
    return body;
}
// A download cut inside the file's headers.
std::string truncated_audio() { return good_audio().substr(0, 200); }
const std::string kNotOgg = "<html><body>Halaman tidak ditemukan</body></html>";

std::string table(bool complete) {
    std::string t = "[global]\n";
    for (int k = 1; k <= 99; ++k) {
        double v = k <= static_cast<int>(kMarks.size()) ? kMarks[static_cast<size_t>(k - 1)] : kSpare;
        t += "global.algoritma" + std::to_string(k) + "=\"" + Ini::format(v) + "\"\n";
    }
    if (complete) t += "global.algoritma100=\"500\"\n";
    return t;
}

// The app's menu with a catalogue of the test's own.
struct Road : MenuDriver {
    long room_start = -1;  // the frame that entered the song room: its frame 1 is the next

    void song(int n, const std::string& audio_url, const std::string& table_url) {
        catalogue({{n, {"Lagu " + std::to_string(n), audio_url, table_url}}});
        game.global().set(shared::tex_n(n), kLyric);
        Ini texts(game.storage(), "global text.ini");
        texts.write_string("global", "global." + shared::tex_n(n), kLyric);
    }
    void download(int n) {
        show(n);
        ASSERT_TRUE(row(n));
        tap_row(n);
        ASSERT_TRUE(row(n)) << "the tap left the menu";
        ASSERT_EQ(state(n), RowState::Downloading);
        ASSERT_TRUE(run_until([&] { return state(n) == RowState::Downloaded; }));
    }
    // Taps the downloaded row and goes through the waiting screen into the song room.
    void play(int n, const std::function<void()>& waiting = {}) {
        show(n);
        frames(5);
        tap_row(n);
        ASSERT_EQ(game.room_name(), "room_load_ads");
        if (waiting) waiting();
        // The user closes the interstitial that the waiting screen showed.
        ASSERT_TRUE(close_ad_when_shown());
        ASSERT_TRUE(until_room("room3", 400));
        room_start = game.frame();
    }
    long room_frame() const { return game.frame() - room_start; }
    // The frame of the song room at which the app was last seen entering `room`.
    long left_at(const std::string& room) const {
        long at = -1;
        for (const auto& l : log)
            if (l.ends_with(" room " + room)) at = std::stol(l.substr(0, l.find(' ')));
        return at - room_start;
    }
    long logged_at(const std::string& what) const {
        for (const auto& l : log)
            if (l.substr(l.find(' ') + 1) == what) return std::stol(l.substr(0, l.find(' '))) - room_start;
        return -1;
    }
    std::optional<Audio::VoiceInfo> voice(const std::string& name) {
        for (const auto& v : game.audio().voices())
            if (v.name == name) return v;
        return std::nullopt;
    }
    double waktu() { return game.global().get(shared::waktu).real(); }
};

// One server for the files of songs 5 and 201, good or broken.
struct Files {
    std::string audio = good_audio();
    std::string timing = table(true);
};
std::unique_ptr<LoopbackServer> serve(const Files& f) {
    return std::make_unique<LoopbackServer>(std::map<std::string, Route>{
        {"/song.ogg", Route{200, f.audio}},
        {"/algoritma.ini", Route{200, f.timing}},
    });
}

struct Downloaded {
    std::unique_ptr<LoopbackServer> server;
    Road d;
    explicit Downloaded(const Files& f = {}, int n = 5) : server(serve(f)) {
        d.real_http();
        d.song(n, server->url("/song.ogg?dl=1"), server->url("/algoritma.ini?dl=1"));
        // A video slot's song is downloaded once the video has unlocked it.
        if (auto k = video_slot_of(n)) {
            Ini record(d.game.storage(), "bukavideo.ini");
            record.write_real("global", "global." + shared::bukavideo_n(*k), *k);
            record.close();
            d.reenter();
        }
        d.download(n);
    }
};

// --- the main road

TEST(OnlineSongRoad, PlaysStepsByItsTableAndEndsTenFramesAfterTheStream) {
    Downloaded r;
    Road& d = r.d;
    d.play(5);
    std::vector<double> track, view;  // per song-room frame, from frame 1
    for (;;) {
        d.frames(1);
        if (d.game.room_name() != "room3" || d.room_frame() > 400) break;
        track.push_back(d.game.global().get(shared::track).real());
        view.push_back(d.game.view().y);
        // The lyric stands in the layout, drawn every frame.
        ASSERT_FALSE(d.texts("Satu").empty()) << d.room_frame();
    }
    ASSERT_EQ(d.game.room_name(), "room_menu");
    EXPECT_EQ(d.logged_at("sound start song5.ogg"), 1);
    // The view steps 50 in the step after the frame whose position passed each mark.
    for (size_t f = 1; f < view.size(); ++f) {
        int passed_before = 0, passed_now = 0;
        for (double m : kMarks) {
            passed_before += f >= 2 && track[f - 2] > m + 1e-9;
            passed_now += track[f - 1] > m + 1e-9;
        }
        ASSERT_EQ(view[f] - view[f - 1], 50 * (passed_now - passed_before)) << "frame " << f + 1;
    }
    EXPECT_EQ(view.back(), 50 * static_cast<double>(kMarks.size()));
    // The stream ends in frame 120; the end watch finds it in the next step.
    const long ended = d.logged_at("sound stop song5.ogg");
    EXPECT_EQ(ended, static_cast<long>(kSongSeconds * 30));
    EXPECT_EQ(d.left_at("room_menu"), ended + 1 + player::KembaliKemenu::kDelay);
    EXPECT_TRUE(d.game.storage().exists("song5.ogg"));
    EXPECT_EQ(d.state(5), RowState::Downloaded);
}

TEST(OnlineSongRoad, PauseHoldsTheStreamAndTheLyricResumeGoesOn) {
    Downloaded r;
    Road& d = r.d;
    d.play(5);
    d.frames(20);
    d.input.key(Key::K);
    d.frames(2);
    ASSERT_TRUE(d.voice("song5.ogg"));
    ASSERT_TRUE(d.voice("song5.ogg"));
    EXPECT_TRUE(d.voice("song5.ogg")->paused);
    const double held = d.waktu(), y = d.game.view().y;
    d.frames(300);
    EXPECT_EQ(d.game.room_name(), "room3");
    EXPECT_DOUBLE_EQ(d.waktu(), held);
    EXPECT_EQ(d.game.view().y, y);
    d.input.key(Key::K);
    d.frames(2);
    ASSERT_TRUE(d.voice("song5.ogg"));
    EXPECT_FALSE(d.voice("song5.ogg")->paused);
    d.frames(30);
    EXPECT_GT(d.waktu(), held + 0.9);
    EXPECT_GT(d.game.view().y, y);
    EXPECT_TRUE(d.until_room("room_menu", 200));
    EXPECT_EQ(d.state(5), RowState::Downloaded);
}

TEST(OnlineSongRoad, BackFadesOutAsForABuiltInSong) {
    Downloaded r;
    Road& d = r.d;
    d.play(5);
    d.frames(20);
    d.input.key(Key::Back);
    d.frames(2);  // the release: the fade's first step
    const long fade_start = d.room_frame();
    ASSERT_TRUE(d.until_room("room_load_ads5", 100));
    EXPECT_EQ(d.left_at("room_load_ads5"), fade_start + 50) << "51 steps of the fade";
    EXPECT_EQ(d.game.audio().master_volume(), 0);
    EXPECT_TRUE(d.voice("song5.ogg")) << "the stream goes on, silent";
    ASSERT_TRUE(d.until_room("room_menu", 200));
    d.frames(1);
    EXPECT_EQ(d.game.audio().master_volume(), 1);
    EXPECT_FALSE(d.voice("song5.ogg"));
    EXPECT_EQ(d.state(5), RowState::Downloaded);
}

// --- broken downloads: the data check sends the song back to the menu

struct Broken {
    const char* name;
    Files files;
    bool mark_lost;  // the timing file loses its completeness mark on the way into the song room
    int song;
    long leaves_at;  // song-room frame at whose end the app goes to the menu
    RowState after;
    // Audio that stands in for the downloaded file on the way into the song
    // room (none: kept): audio that does not play is no download at all.
    std::string audio_then = {};
};
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class OnlineSongBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(OnlineSongBroken, LosesItsAudioAndTheRowOffersItAgain) {
    const Broken& c = GetParam();
    Downloaded r(c.files, c.song);
    Road& d = r.d;
    const std::string audio = "song" + std::to_string(c.song) + ".ogg",
                      timing = "algoritma" + std::to_string(c.song) + ".ini";
    // A table that arrives without its mark is no download at all, so the
    // room's own check is reached by a file changed after the download;
    // and a video slot's unlock record lost meanwhile locks its row again.
    d.play(c.song, [&] {
        if (c.mark_lost) d.write_file(timing, table(false));
        if (!c.audio_then.empty()) d.write_file(audio, c.audio_then);
        if (video_slot_of(c.song)) std::filesystem::remove(d.file("bukavideo.ini"));
    });
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_EQ(d.left_at("room_menu"), c.leaves_at);
    EXPECT_FALSE(d.game.storage().exists(audio));
    EXPECT_EQ(read_all(d.file(timing)), c.mark_lost ? table(false) : c.files.timing) << "the timing file is kept";
    d.show(c.song);
    d.frames(11);
    ASSERT_TRUE(d.row(c.song));
    EXPECT_EQ(d.state(c.song), c.after);
    if (c.after != RowState::NotDownloaded) return;
    d.download(c.song);
    EXPECT_EQ(read_all(d.file(audio)), c.files.audio);
}

// The check runs in the song room's frame 15; a table without its mark
// sends the app to the menu ten frames later, at frame 25; a stream that
// never started, at the end of frame 15 itself.
INSTANTIATE_TEST_SUITE_P(
    OnlinePlayerDataCheck, OnlineSongBroken,
    ::testing::Values(
        Broken{"TableWithoutTheMarkLeavesAtFrame25", {good_audio(), table(true)}, true, 5, 25, RowState::NotDownloaded},
        Broken{"AudioNotOggLeavesAtFrame15", {}, false, 5, 15, RowState::NotDownloaded, kNotOgg},
        Broken{"AudioTruncatedLeavesAtFrame15", {}, false, 5, 15, RowState::NotDownloaded, truncated_audio()},
        Broken{"BothLeaveAtFrame15", {}, true, 5, 15, RowState::NotDownloaded, kNotOgg},
        Broken{"VideoSlotSongLeavesAtFrame15", {}, false, 201, 15, RowState::Locked, kNotOgg}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineSongBrokenTable, PlaysOnUntilTheMenuAtFrame25) {
    Downloaded r;
    Road& d = r.d;
    d.play(5, [&] { d.write_file("algoritma5.ini", table(false)); });
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_EQ(d.logged_at("sound stop song5.ogg"), 25)
        << "stopped by the menu's set-up ten frames after the check of frame 15, not by the check";
}

// A pause in the room's first frame holds the stream before its position
// moves: the check cannot see it playing, but the download is good. The
// room still goes back to the menu, and the song stays downloaded.
TEST(OnlineSongPausedAtOnce, GoesBackToTheMenuAndKeepsTheDownload) {
    Downloaded r;
    Road& d = r.d;
    d.play(5);
    FrameInput first;  // the room's first frame, with the key released in it
    first.keys.push_back({Key::K, false});
    d.game.run_frame(first);
    ASSERT_EQ(d.room_frame(), 1);
    ASSERT_TRUE(d.voice("song5.ogg"));
    EXPECT_TRUE(d.voice("song5.ogg")->paused);
    EXPECT_EQ(d.game.global().get(shared::track).real(), 0);
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_EQ(d.left_at("room_menu"), 15);
    EXPECT_EQ(d.logged_at("sound stop song5.ogg"), 15);
    EXPECT_TRUE(d.game.storage().exists("song5.ogg"));
    EXPECT_TRUE(d.game.storage().exists("algoritma5.ini"));
    d.show(5);
    EXPECT_EQ(d.state(5), RowState::Downloaded);
}

// A built-in song paused in its first frame goes back at the check as before.
TEST(OnlineSongPausedAtOnce, ABuiltInSongGoesBackAtTheCheckAsBefore) {
    Road d;
    d.write_downloaded(5, good_audio());
    d.reenter();
    const content::Song& row1 = content::songs().front();
    d.frames(20);
    d.tap(400, row1.label_y + 14 - d.game.view().y);
    ASSERT_EQ(d.game.room_name(), "room_load_ads");
    ASSERT_TRUE(d.close_ad_when_shown());
    ASSERT_TRUE(d.until_room("room3", 400));
    d.room_start = d.game.frame();
    FrameInput first;
    first.keys.push_back({Key::K, false});
    d.game.run_frame(first);
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_EQ(d.left_at("room_menu"), 15);
    EXPECT_TRUE(d.game.storage().exists("song5.ogg"));
}

// --- the data check on files planted by hand, and states no road makes

struct Planted : Road {
    FakeHttp* http = nullptr;
    void plant(int n, const std::string& audio, const std::string& timing) {
        song(n, "http://127.0.0.1:9/song.ogg", "http://127.0.0.1:9/algoritma.ini");
        write_file("song" + std::to_string(n) + ".ogg", audio);
        write_file("algoritma" + std::to_string(n) + ".ini", timing);
        http = &fake_http();
        reenter();  // the rows see the files
        ASSERT_EQ(state(n), RowState::Downloaded);
    }
};

TEST(OnlineDataCheck, ALeftoverPlaybackFlagKeepsAStreamThatNeverStarted) {
    Planted d;
    d.plant(5, kNotOgg, table(true));
    d.play(5, [&] { d.game.global().set(shared::dataada, true); });
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_TRUE(d.game.storage().exists("song5.ogg")) << "the check cannot tell it from a song that played";
    EXPECT_EQ(d.left_at("room_menu"), 1 + player::KembaliKemenu::kDelay) << "the end watch finds no stream";
}

TEST(OnlineDataCheck, ABuiltInSongThatDoesNotStartEndsAsBeforeAndDeletesNothing) {
    Planted d;
    d.plant(5, good_audio(), table(true));
    const content::Song& row1 = content::songs().front();
    d.frames(20);
    d.tap(400, row1.label_y + 14 - d.game.view().y);
    ASSERT_EQ(d.game.room_name(), "room_load_ads");
    // Sounds whose files are gone: the song's start fails.
    auto silent = std::make_unique<SimAudio>();
    for (std::string_view name : content::sound_list()) silent->add_asset(std::string(name), "/nonexistent/x.ogg");
    silent->set_sink(&d.game);
    d.game.services().audio = std::move(silent);
    ASSERT_TRUE(d.close_ad_when_shown());
    ASSERT_TRUE(d.until_room("room3", 400));
    d.room_start = d.game.frame();
    ASSERT_TRUE(d.until_room("room_menu", 100));
    EXPECT_EQ(d.left_at("room_menu"), 1 + player::KembaliKemenu::kDelay);
    EXPECT_TRUE(d.game.storage().exists("song5.ogg"));
    EXPECT_TRUE(d.game.storage().exists("algoritma5.ini"));
}

TEST(OnlineDataCheck, ACompleteTableAndAPlayingStreamPassTheCheck) {
    Planted d;
    d.plant(5, good_audio(), table(true));
    d.play(5);
    d.frames(15 + 30);  // well past the check of frame 15
    EXPECT_EQ(d.game.room_name(), "room3");
    EXPECT_TRUE(d.game.storage().exists("song5.ogg"));
    EXPECT_TRUE(d.game.global().get(shared::dataada).is_true());
}

TEST(OnlineDataCheck, ANewTapAfterTheCheckDownloadsBothFilesAgain) {
    Planted d;
    d.plant(5, kNotOgg, table(true));
    d.play(5);
    ASSERT_TRUE(d.until_room("room_menu", 100));
    d.show(5);
    d.frames(11);
    ASSERT_EQ(d.state(5), RowState::NotDownloaded);
    d.tap_row(5);
    EXPECT_EQ(d.state(5), RowState::Downloading);
    ASSERT_EQ(d.http->gets.size(), 2u);
    EXPECT_EQ(d.http->gets[0].file, "song5.ogg");
    EXPECT_EQ(d.http->gets[1].file, "algoritma5.ini");
}

// The completeness mark counts alike where a song counts as downloaded (the
// rows at the menu's entry) and in the song room's check: 500, within the
// tolerance that every comparison of values allows.
struct MarkCase {
    const char* name;
    const char* mark;  // the 100th key's text
    bool whole;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class OnlineCompleteMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(OnlineCompleteMark, CountsAlikeInTheListAndInTheSongRoom) {
    const MarkCase& c = GetParam();
    const std::string marked = table(false) + "global.algoritma100=\"" + c.mark + "\"\n";
    {
        SCOPED_TRACE("the list");
        Road d;
        d.write_file("song5.ogg", good_audio());
        d.write_file("algoritma5.ini", marked);
        d.reenter();
        d.show(5);
        EXPECT_EQ(d.state(5), c.whole ? RowState::Downloaded : RowState::NotDownloaded);
    }
    SCOPED_TRACE("the song room");
    Planted d;
    d.plant(5, good_audio(), table(true));
    d.play(5, [&] { d.write_file("algoritma5.ini", marked); });
    d.frames(15 + 10 + 5);  // past the check and the menu it may call ten frames later
    EXPECT_EQ(d.game.room_name(), c.whole ? "room3" : "room_menu");
    EXPECT_EQ(d.game.storage().exists("song5.ogg"), c.whole);
}

INSTANTIATE_TEST_SUITE_P(OnlinePlayerDataCheck, OnlineCompleteMark,
                         ::testing::Values(MarkCase{"Exactly500", "500", true},
                                           MarkCase{"AMillionthAbove", "500.000001", true},
                                           MarkCase{"AMillionthBelow", "499.999999", true},
                                           MarkCase{"ATenthAbove", "500.1", false},
                                           MarkCase{"ATenthBelow", "499.9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shot of an online song mid-song: the first released song of the
// sample catalogue, downloaded and played. Written to $LIRIK_SHOT_DIR when
// set (docs/ renews it), else to a scratch folder.
TEST(OnlinePlayerShots, AnOnlineSongMidSong) {
    const std::filesystem::path sample = LIRIK_BIN_DIR "/catalogue";
    if (!std::filesystem::exists(sample / "global judul.ini")) GTEST_SKIP() << "the sample catalogue is not built";
    Ini texts(sample / "global text.ini"), titles(sample / "global judul.ini");
    int n = 1;
    while (n < shared::kOnlineSongs && titles.read_string("global", "global." + shared::judul_n(n), "") == kNotReleased)
        ++n;
    const std::string audio = "song" + std::to_string(n) + ".ogg", table = "algoritma" + std::to_string(n) + ".ini";
    LoopbackServer server({{"/" + audio, Route{200, read_all(sample / audio)}},
                           {"/" + table, Route{200, read_all(sample / table)}}});
    Road d;
    d.real_http();
    d.catalogue({{n, {titles.read_string("global", "global." + shared::judul_n(n), ""), server.url("/" + audio + "?dl=1"),
                      server.url("/" + table + "?dl=1")}}});
    const std::string lyric = texts.read_string("global", "global." + shared::tex_n(n), "");
    d.game.global().set(shared::tex_n(n), lyric);
    Ini(d.game.storage(), "global text.ini").write_string("global", "global." + shared::tex_n(n), lyric);
    d.download(n);
    d.play(n);
    // Between the fourth mark and the fifth.
    Ini marks(sample / table);
    const double fourth = marks.read_real("global", "global.algoritma4", 0),
                 fifth = marks.read_real("global", "global.algoritma5", 0);
    d.frames(static_cast<int>((fourth + fifth) / 2 * 30));
    ASSERT_EQ(d.game.room_name(), "room3");
    EXPECT_EQ(d.game.view().y, 4 * 50);
    const char* dir = std::getenv("LIRIK_SHOT_DIR");
    std::filesystem::path out = dir && *dir ? std::filesystem::path(dir) : d.game.storage().folder();
    EXPECT_TRUE(write_shot(d.game.draw_list(), out / "online_song.png"));
    EXPECT_GT(std::filesystem::file_size(out / "online_song.png"), 1000u);
}

} // namespace
} // namespace online_test
