// Roads of an online song over a real HTTP server on loopback, started
// here with a catalogue of our own: download with its figure, completion,
// hand-off to the song room and its timing table; failed downloads undone;
// the notices of the online road.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "loopback_server.h"
#include "ogg_writer.h"
#include "online_list/online_art.h"
#include "online_list_support.h"
#include "platform/http_curl.h"
#include "shell/shared_values.h"

namespace online_test {
namespace {

using lirik::testing::LoopbackServer;
using lirik::testing::first_audio_page;
using lirik::testing::Route;

constexpr int kSong = 5;

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Noise, so that the file is large enough to arrive in many pieces.
std::string song_body() {
    auto tmp = std::filesystem::temp_directory_path() /
               ("lirik-online-road-" + std::to_string(::getpid()) + ".ogg");
    unsigned seed = 1;
    lirik::testing::write_ogg(tmp, 22050, 1, 6.0, [&](int, long) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f - 0.5f;
    });
    std::string body = read_all(tmp);
    std::filesystem::remove(tmp);
    return body;
}

// A complete timing table: marks 1.5, 3, 4.5, ... and the completeness mark.
std::string table_body() {
    std::string t = "[global]\n";
    for (int k = 1; k <= 99; ++k) t += "global.algoritma" + std::to_string(k) + "=\"" + std::to_string(1.5 * k) + "\"\n";
    return t + "global.algoritma100=\"500\"\n";
}

struct Road : MenuDriver {
    explicit Road(HttpOptions http = {}) { real_http(http); }
    // The figure drawn over row n this frame, if any.
    std::optional<int> figure(int n) {
        for (const DrawItem& it : game.draw_list().items)
            if (it.kind == DrawItem::Kind::Text && it.font == 3 && it.y > button_y(n) && it.y < button_y(n) + 80)
                return std::stoi(it.text);
        return std::nullopt;
    }
    // Requests for songs' files (the catalogue fetches its own beside them).
    std::vector<std::string> song_gets() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(" http get ") != std::string::npos &&
                (l.find("-> song") != std::string::npos || l.find("-> algoritma") != std::string::npos))
                out.push_back(l);
        return out;
    }
    int http_gets() const { return static_cast<int>(song_gets().size()); }
    // Whether a line "<frame> <what>" was logged; a failure's line goes on with its link and reason.
    bool logged(const std::string& what) const {
        for (const auto& l : log) {
            const size_t at = l.find(' ');
            if (at != std::string::npos && l.compare(at + 1, what.size(), what) == 0 &&
                (l.size() == at + 1 + what.size() || l[at + 1 + what.size()] == ' '))
                return true;
        }
        return false;
    }
};

TEST(OnlineRoad, DownloadsWithRisingFiguresThenPlaysWithItsTimingTable) {
    const std::string song = song_body(), table = table_body();
    // The audio stops at a third and at two thirds until let on, so the
    // row is seen part way, twice, on any machine.
    const std::vector<size_t> thirds{song.size() / 3, song.size() * 2 / 3};
    LoopbackServer server({{"/lagu5.ogg", Route{200, song, "", -1, false, 4096}.held_at(thirds)},
                           {"/algoritma5.ini", Route{200, table}}});
    Road d;
    d.catalogue({{kSong, {"Lagu Lima", server.url("/lagu5.ogg?dl=1"), server.url("/algoritma5.ini?dl=1")}}});
    d.show(kSong);
    d.tap_row(kSong);
    EXPECT_EQ(d.state(kSong), RowState::Downloading);
    EXPECT_EQ(d.http_gets(), 2);
    std::vector<int> figures;
    auto note_figure = [&] {
        if (auto f = d.figure(kSong); f && (figures.empty() || figures.back() != *f)) figures.push_back(*f);
    };
    for (size_t held : thirds) {
        ASSERT_TRUE(d.run_until([&] {
            note_figure();
            return d.row(kSong) && d.row(kSong)->progress == static_cast<double>(held);
        }));
        d.frames(1);
        note_figure();
        server.release("/lagu5.ogg");
    }
    ASSERT_TRUE(d.run_until([&] {
        note_figure();
        return d.count_notice("obj_show_message") > 0;
    }));
    // Audio first, then the timing table, and nothing else.
    std::vector<std::string> gets = d.song_gets();
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_NE(gets[0].find("song5.ogg"), std::string::npos);
    EXPECT_NE(gets[1].find("algoritma5.ini"), std::string::npos);
    ASSERT_GE(figures.size(), 2u);
    for (size_t i = 1; i < figures.size(); ++i) EXPECT_GT(figures[i], figures[i - 1]);
    EXPECT_LE(figures.back(), 100);
    EXPECT_EQ(d.state(kSong), RowState::Downloaded);
    EXPECT_EQ(d.busy(), 0);
    EXPECT_EQ(d.game.global().get(shared::bisadownload100).real(), 1);
    EXPECT_EQ(read_all(d.file("song5.ogg")), song);
    EXPECT_EQ(read_all(d.file("algoritma5.ini")), table);
    d.frames(1);
    EXPECT_FALSE(d.figure(kSong));

    // Tapped again: chosen, online, and through the waiting screen into the song room.
    d.frames(5);
    d.tap_row(kSong);
    EXPECT_TRUE(d.game.global().get(shared::ol_n(kSong)).is_true());
    EXPECT_TRUE(d.game.global().get(shared::versi3).is_true());
    EXPECT_EQ(d.game.room_name(), "room_load_ads");
    ASSERT_TRUE(d.close_ad_when_shown());
    ASSERT_TRUE(d.until_room("room3", 400));
    for (int k = 1; k <= 99; ++k) EXPECT_DOUBLE_EQ(d.game.global().get(shared::algoritma_n(k)).real(), 1.5 * k) << k;
    EXPECT_EQ(d.game.global().get(shared::algoritma_n(100)).real(), 500);
}

struct FailCase {
    const char* name;
    Route audio, table;
};

class OnlineRoadFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(OnlineRoadFailure, UndoesTheDownloadAndALaterTapSucceeds) {
    const FailCase& c = GetParam();
    LoopbackServer server({{"/bad.ogg", c.audio},
                           {"/bad.ini", c.table},
                           {"/good.ogg", Route{200, song_body()}},
                           {"/good.ini", Route{200, table_body()}}});
    Road d(HttpOptions{1, 5});
    d.catalogue({{kSong, {"Lagu Lima", server.url("/bad.ogg"), server.url("/bad.ini")}}});
    d.show(kSong);
    d.tap_row(kSong);
    ASSERT_EQ(d.state(kSong), RowState::Downloading);
    ASSERT_TRUE(d.run_until([&] { return d.count_notice("obj_show_gagal") > 0; }));
    EXPECT_EQ(d.state(kSong), RowState::NotDownloaded);
    EXPECT_EQ(d.busy(), 0);
    ASSERT_TRUE(d.row(kSong));
    EXPECT_EQ(d.row(kSong)->size, 0);
    EXPECT_EQ(d.row(kSong)->progress, 0);
    EXPECT_EQ(d.count_notice("obj_show_message"), 0);
    EXPECT_FALSE(std::filesystem::exists(d.file("song5.ogg")));
    EXPECT_FALSE(std::filesystem::exists(d.file("algoritma5.ini"))) << "the table goes with its audio";
    d.frames(1);
    EXPECT_FALSE(d.figure(kSong));
    // Let whatever was still running end: neither file may come back.
    ASSERT_TRUE(d.run_until([&] { return static_cast<HttpCurl&>(d.game.http()).pending() == 0; }));
    d.frames(2);
    EXPECT_FALSE(std::filesystem::exists(d.file("song5.ogg")));
    EXPECT_FALSE(std::filesystem::exists(d.file("algoritma5.ini")));

    d.catalogue({{kSong, {"Lagu Lima", server.url("/good.ogg"), server.url("/good.ini")}}});
    d.tap_row(kSong);
    ASSERT_TRUE(d.run_until([&] { return d.count_notice("obj_show_message") > 0; }));
    EXPECT_EQ(d.state(kSong), RowState::Downloaded);
    EXPECT_TRUE(std::filesystem::exists(d.file("song5.ogg")));
}

INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineRoadFailure,
    ::testing::Values(FailCase{"audio_404", Route{404, "no"}, Route{200, table_body()}},
                      FailCase{"table_404", Route{200, song_body(), "", -1, false, 4096, 5}, Route{404, "no"}},
                      FailCase{"audio_cut", Route{200, song_body(), "", 3000}, Route{200, table_body()}},
                      FailCase{"audio_stalled", Route{200, song_body(), "", 0, true}, Route{200, table_body()}},
                      // 800 bytes/s, under 1 KiB/s over the road's 1 s stall window.
                      FailCase{"audio_dribbling", Route{200, song_body(), "", -1, false, 80, 100},
                               Route{200, table_body()}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both requests succeed with a whole table, but what came as the audio is
// no OGG Vorbis, or one cut short: the download failed, as the song room
// would find it, and neither file is left. A real OGG in the same place is
// downloaded.
struct AudioBody {
    const char* name;
    std::string body;
    bool plays;
    long long length = -1;  // the Content-Length sent (see Route): the body's own, or none
};
void PrintTo(const AudioBody& b, std::ostream* os) { *os << b.name; }

std::string blob() {
    std::string b(4096, '\0');
    unsigned seed = 7;
    for (char& c : b) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return b;
}

// An OGG Vorbis body cut short within its first page of audio, as a
// server that closes early without a stated length leaves it: its headers
// open, but it holds no audio, so its playback never moves.
std::string cut_in_first_audio_page(const std::string& ogg) { return ogg.substr(0, first_audio_page(ogg) + 100); }

// Cut half way through, or just before its last page, the one that ends
// the stream: every page left is whole and opens, and it plays up to the cut.
std::string cut_half_way(const std::string& ogg) { return ogg.substr(0, ogg.size() / 2); }
std::string cut_one_page_short(const std::string& ogg) {
    return ogg.substr(0, lirik::testing::ogg_page_starts(ogg).back());
}

// Its headers and first page of audio whole, then 8 MiB of bytes that are
// no OGG: no song, and one whose end the decoder's look for its last page
// would take long to find, in the frame that ends the download.
std::string ogg_start_then_one_letter(const std::string& ogg) {
    return ogg.substr(0, ogg.find("OggS", first_audio_page(ogg) + 4)) + std::string(8 << 20, 'a');
}

class OnlineRoadAudioBody : public ::testing::TestWithParam<AudioBody> {};

TEST_P(OnlineRoadAudioBody, OnlyOggVorbisCountsAsDownloaded) {
    const AudioBody& c = GetParam();
    Route audio{200, c.body};
    audio.length = c.length;
    LoopbackServer server({{"/lagu5.ogg", audio}, {"/algoritma5.ini", Route{200, table_body()}}});
    Road d;
    d.catalogue({{kSong, {"Lagu Lima", server.url("/lagu5.ogg?dl=1"), server.url("/algoritma5.ini?dl=1")}}});
    d.show(kSong);
    d.tap_row(kSong);
    ASSERT_TRUE(d.run_until([&] { return d.count_notice("obj_show_message") + d.count_notice("obj_show_gagal") > 0; }));
    EXPECT_TRUE(d.logged("http done song5.ogg"));
    EXPECT_TRUE(d.logged("http done algoritma5.ini"));
    EXPECT_EQ(d.busy(), 0);
    if (c.plays) {
        EXPECT_EQ(d.count_notice("obj_show_message"), 1);
        EXPECT_EQ(d.count_notice("obj_show_gagal"), 0);
        EXPECT_EQ(d.state(kSong), RowState::Downloaded);
        EXPECT_EQ(read_all(d.file("song5.ogg")), c.body);
        EXPECT_EQ(read_all(d.file("algoritma5.ini")), table_body());
        return;
    }
    EXPECT_EQ(d.count_notice("obj_show_gagal"), 1);
    EXPECT_EQ(d.count_notice("obj_show_message"), 0);
    EXPECT_EQ(d.state(kSong), RowState::NotDownloaded);
    ASSERT_TRUE(d.row(kSong));
    EXPECT_EQ(d.row(kSong)->size, 0);
    EXPECT_EQ(d.row(kSong)->progress, 0);
    EXPECT_FALSE(std::filesystem::exists(d.file("song5.ogg")));
    EXPECT_FALSE(std::filesystem::exists(d.file("algoritma5.ini")));
    d.reenter();
    EXPECT_EQ(d.state(kSong), RowState::NotDownloaded);
}

INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineRoadAudioBody,
    ::testing::Values(AudioBody{"html_page", "<!DOCTYPE html><html><body>Halaman tidak ditemukan</body></html>", false},
                      AudioBody{"empty", "", false},
                      AudioBody{"binary_blob", blob(), false},
                      AudioBody{"gzip_bytes",
                                std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\xc9\x28\xc9\xcd\xb1"
                                            "\xf3\x48\xcc\x49\xcc\x4d\xcc\xb3\xd1\x07\xf3\x00\x7a\xb2\x3f\x73"
                                            "\x14\x00\x00\x00",
                                            36),
                                false},
                      AudioBody{"one_letter", std::string(256 * 1024, 'a'), false},
                      AudioBody{"ogg_without_audio", cut_in_first_audio_page(song_body()), false},
                      // The same cuts from a server that states no length and closes cleanly.
                      AudioBody{"ogg_without_audio_no_length", cut_in_first_audio_page(song_body()), false,
                                Route::kNoLength},
                      AudioBody{"ogg_cut_half_way", cut_half_way(song_body()), false},
                      AudioBody{"ogg_cut_half_way_no_length", cut_half_way(song_body()), false, Route::kNoLength},
                      AudioBody{"ogg_cut_one_page_short", cut_one_page_short(song_body()), false},
                      AudioBody{"ogg_cut_one_page_short_no_length", cut_one_page_short(song_body()), false,
                                Route::kNoLength},
                      AudioBody{"ogg_start_then_8_mib_of_one_letter", ogg_start_then_one_letter(song_body()), false},
                      AudioBody{"ogg_vorbis", song_body(), true},
                      AudioBody{"ogg_vorbis_no_length", song_body(), true, Route::kNoLength}),
    [](const auto& info) { return std::string(info.param.name); });

// The timing table fails while the audio still arrives: the row keeps
// downloading, and stays in the frame loop though the view leaves it,
// until the audio has ended too; then the download is undone.
TEST(OnlineRoadLateAudio, AfterAFailedTableIsUndoneWhereverTheViewWent) {
    // The audio stops half way until the test lets it on.
    const std::string song = song_body();
    LoopbackServer server({{"/lagu4.ogg", Route{200, song, "", -1, false, 4096}.held_at({song.size() / 2})},
                           {"/algoritma4.ini", Route{404, "no"}}});
    Road d;
    d.catalogue({{4, {"Lagu Empat", server.url("/lagu4.ogg?dl=1"), server.url("/algoritma4.ini?dl=1")}}});
    d.show(4);
    d.tap_row(4);
    ASSERT_TRUE(d.run_until([&] { return d.logged("http failed algoritma4.ini"); }));
    ASSERT_FALSE(d.logged("http done song4.ogg")) << "the audio must still be arriving";
    EXPECT_EQ(d.state(4), RowState::Downloading);
    EXPECT_EQ(d.count_notice("obj_show_gagal"), 0);
    d.game.view().y = 0;
    d.frames(2);
    ASSERT_TRUE(d.row(4));
    EXPECT_TRUE(d.row(4)->active());
    EXPECT_EQ(d.busy(), 1);
    server.release("/lagu4.ogg");
    ASSERT_TRUE(d.run_until([&] { return d.logged("http done song4.ogg"); }));
    d.frames(1);
    EXPECT_EQ(d.state(4), RowState::NotDownloaded);
    EXPECT_EQ(d.busy(), 0);
    EXPECT_EQ(d.count_notice("obj_show_gagal"), 1);
    EXPECT_EQ(d.count_notice("obj_show_message"), 0);
    EXPECT_FALSE(std::filesystem::exists(d.file("song4.ogg")));
    d.frames(1);
    ASSERT_TRUE(d.row(4));
    EXPECT_FALSE(d.row(4)->active());
    // The next start offers the download again.
    d.reenter();
    EXPECT_EQ(d.state(4), RowState::NotDownloaded);
}

// Both requests succeed, but the table holds no completeness mark: the
// download failed, and says so, instead of "downloaded" and a silent
// deletion in the song room later.
TEST(OnlineRoadWholeTable, ATableWithoutItsMarkIsAFailedDownload) {
    std::string unmarked = table_body();
    unmarked.erase(unmarked.find("global.algoritma100="));
    LoopbackServer server({{"/lagu5.ogg", Route{200, song_body()}}, {"/algoritma5.ini", Route{200, unmarked}}});
    Road d;
    d.catalogue({{kSong, {"Lagu Lima", server.url("/lagu5.ogg?dl=1"), server.url("/algoritma5.ini?dl=1")}}});
    d.show(kSong);
    d.tap_row(kSong);
    ASSERT_TRUE(d.run_until([&] { return d.logged("http done song5.ogg") && d.logged("http done algoritma5.ini"); }));
    d.frames(1);
    EXPECT_EQ(d.state(kSong), RowState::NotDownloaded);
    EXPECT_EQ(d.count_notice("obj_show_gagal"), 1);
    EXPECT_EQ(d.count_notice("obj_show_message"), 0);
    EXPECT_EQ(d.busy(), 0);
    EXPECT_FALSE(std::filesystem::exists(d.file("song5.ogg")));
}

// The app ends after the audio has arrived and before the table has: the
// next start finds the audio alone and offers the download again.
TEST(OnlineRoadWholeTable, AQuitBetweenTheAudioAndTheTableLeavesNoDownloadedSong) {
    LoopbackServer server({{"/lagu5.ogg", Route{200, song_body()}},
                           {"/algoritma5.ini", Route{200, table_body()}.held_at({0})}});  // never let on
    std::map<std::string, std::string> left;  // the song's files as the app leaves them
    {
        Road d;
        d.catalogue({{kSong, {"Lagu Lima", server.url("/lagu5.ogg?dl=1"), server.url("/algoritma5.ini?dl=1")}}});
        d.show(kSong);
        d.tap_row(kSong);
        ASSERT_TRUE(d.run_until([&] { return d.logged("http done song5.ogg"); }));
        d.frames(2);
        ASSERT_EQ(d.state(kSong), RowState::Downloading);
        for (const char* f : {"song5.ogg", "algoritma5.ini"})
            if (std::filesystem::exists(d.file(f))) left[f] = read_all(d.file(f));
    }
    ASSERT_EQ(left.count("song5.ogg"), 1u);
    ASSERT_EQ(left.count("algoritma5.ini"), 0u);
    MenuDriver next;
    for (const auto& [f, body] : left) next.write_file(f, body);
    next.reenter();
    next.show(kSong);
    EXPECT_EQ(next.state(kSong), RowState::NotDownloaded);
}

TEST(OnlineRoadNotices, UnreleasedOfflineAndAnotherDownload) {
    // The audio stops half way until the test lets it on: the download is
    // under way while the second row is tapped and the view moves off.
    const std::string song = song_body();
    LoopbackServer server({{"/slow.ogg", Route{200, song, "", -1, false, 1024}.held_at({song.size() / 2})},
                           {"/a.ini", Route{200, table_body()}},
                           {"/b.ogg", Route{200, "x"}}});
    Road d;
    d.catalogue({{kSong, {"Belum Di rilis", server.url("/b.ogg"), server.url("/a.ini")}},
                 {kSong + 1, {"Lagu Enam", server.url("/slow.ogg"), server.url("/a.ini")}},
                 {kSong + 2, {"Lagu Tujuh", server.url("/b.ogg"), server.url("/a.ini")}}});
    d.show(kSong);
    // Not released: that notice only, no request.
    d.tap_row(kSong);
    d.frames(2);
    EXPECT_TRUE(d.exists("obj_data_blm_ada"));
    EXPECT_EQ(d.http_gets(), 0);
    d.frames(120);
    // Offline: that notice only.
    d.game.http().set_network_override(false);
    d.tap_row(kSong + 1);
    d.frames(2);
    EXPECT_TRUE(d.exists("obj_tidak_konek"));
    EXPECT_FALSE(d.exists("obj_data_blm_ada"));
    EXPECT_EQ(d.http_gets(), 0);
    d.frames(120);
    // Online again: one download runs, and a second row is refused.
    d.game.http().set_network_override(true);
    d.tap_row(kSong + 1);
    d.frames(2);
    EXPECT_EQ(d.http_gets(), 2);
    d.tap_row(kSong + 2);
    d.frames(2);
    EXPECT_TRUE(d.exists("obj_sedang_download"));
    EXPECT_EQ(d.http_gets(), 2);
    EXPECT_EQ(d.state(kSong + 2), RowState::NotDownloaded);

    // Scrolled far away, the downloading row still completes, then leaves the loop.
    d.game.view().y = 0;
    d.frames(2);
    ASSERT_TRUE(d.row(kSong + 1));
    EXPECT_TRUE(d.row(kSong + 1)->active());
    ASSERT_TRUE(d.row(kSong + 2));
    EXPECT_FALSE(d.row(kSong + 2)->active());
    server.release("/slow.ogg");
    ASSERT_TRUE(d.run_until([&] { return d.count_notice("obj_show_message") > 0; }));
    d.frames(1);
    EXPECT_EQ(d.state(kSong + 1), RowState::Downloaded);
    ASSERT_TRUE(d.row(kSong + 1));
    EXPECT_FALSE(d.row(kSong + 1)->active());
    EXPECT_EQ(d.busy(), 0);
}

} // namespace
} // namespace online_test
