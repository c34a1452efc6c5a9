// The online row tap: its outcome by row state, busy flag, title and
// network; the gate; the 300 streams of every accepted tap.
#include <gtest/gtest.h>

#include "online_list_support.h"
#include "shell/shared_values.h"

namespace online_test {
namespace {

constexpr int kSong = 10;     // a song in no video slot
constexpr int kLockable = 201;  // video slot 1's song

// One tap: the row state, flag, title and network it starts from, then what must follow. The
// fields are filled by position in the table below, so a new or moved field shifts the columns of
// every case.
struct TapCase {
    const char* name;
    RowState state;
    bool busy, released, online;
    // What the tap does.
    size_t downloads;
    bool handoff;
    // Checked among the live instances, while the *_raised fields count log entries. A notice that
    // was raised and then replaced within the frame still counts as raised.
    bool not_released_shown;  // still showing a frame later (unchecked after a hand-off)
    bool offline_raised, other_raised, wait_raised, mark;
    RowState after;
};

class OnlineRowTap : public ::testing::TestWithParam<TapCase> {};

// Sets up a fresh menu for each case, taps once, then checks both what happened and what did not:
// nearly every expectation compares with a bool, so a notice or hand-off that comes uninvited
// fails as well.
TEST_P(OnlineRowTap, ActsByStateBusyFlagTitleAndNetwork) {
    const TapCase& c = GetParam();
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    http.up = c.online;
    // A Locked case needs a song that belongs to a video slot, since the row locks itself. The
    // other cases use a song without one, so their state stays as set.
    const int n = c.state == RowState::Locked ? kLockable : kSong;
    // Both links are filled in even where no download is expected, so a count of 0 can't come from
    // an empty link.
    d.catalogue({{n, {c.released ? "Lagu Kita" : "Belum Di rilis", "http://x/song.ogg", "http://x/algo.ini"}}});
    d.show(n);
    if (c.state == RowState::Locked) {
        d.frames(10);  // its own lock test locks it
    } else {
        ASSERT_TRUE(d.row(n));
        // The state is set directly, with no files written to the device.
        d.row(n)->set_state(c.state);
    }
    // Set after the state, then run for one frame: the row's own step may touch both, and the
    // asserts below prove that the start still holds. A Downloading row raises the flag itself, so
    // its cases all start busy.
    d.game.global().set(shared::bisadownload99, c.busy ? 1 : 0);
    d.frames(1);
    ASSERT_EQ(d.busy(), c.busy ? 1 : 0);
    ASSERT_EQ(d.state(n), c.state);

    d.tap_row(n);
    // Catalogue requests go to a separate list, so only the row's own files count here.
    EXPECT_EQ(http.gets.size(), c.downloads);
    if (c.downloads == 2) {
        EXPECT_EQ(http.gets[0].url, "http://x/song.ogg");
        EXPECT_EQ(http.gets[0].file, audio_file(n));
        EXPECT_EQ(http.gets[1].url, "http://x/algo.ini");
        EXPECT_EQ(http.gets[1].file, table_file(n));
        ASSERT_TRUE(d.row(n));
        // The row keeps the id of the audio request, the first of the two. The fake numbers
        // catalogue requests from the same counter, so the id is compared with the recorded one
        // and not with 1.
        EXPECT_EQ(d.row(n)->download, Value(http.gets[0].id));
    }
    EXPECT_EQ(d.game.room_name() == "room_load_ads", c.handoff);
    EXPECT_EQ(d.game.global().get(shared::ol_n(n)).is_true(), c.handoff);
    EXPECT_EQ(d.game.global().get(shared::versi3).is_true(), c.handoff);
    EXPECT_EQ(d.count_notice("obj_tidak_konek") > 0, c.offline_raised);
    EXPECT_EQ(d.count_notice("obj_sedang_download") > 0, c.other_raised);
    EXPECT_EQ(d.count_notice("obj_sedang_download1") > 0, c.wait_raised);
    // Slot 1 belongs to kLockable, so for kSong this must stay unset.
    EXPECT_EQ(d.game.global().get(shared::berhasilvideo_n(1)).is_true(), c.mark);
    // After a hand-off the room is no longer the menu, so there is no row whose state could be
    // read.
    if (!c.handoff) {
        d.frames(1);
        EXPECT_EQ(d.exists("obj_data_blm_ada"), c.not_released_shown);
        EXPECT_EQ(d.exists("obj_yakin"), c.mark);  // the unlock dialog
        EXPECT_EQ(d.state(n), c.after);
        // A download's tap raises no busy notice: the flag rises in the row's step.
        if (c.downloads) {
            EXPECT_EQ(d.busy(), 1);
        }
    }
}

using S = RowState;
// The cases follow a few rules. The offline notice is raised whenever the network is down, in any
// state. An idle Downloaded row hands off, even offline or with the marker title; a busy one
// raises the wait notice. Busy with NotDownloaded raises the other notice. Locked marks the slot
// whatever the rest. Only new_online downloads, and only there does the state change.
INSTANTIATE_TEST_SUITE_P(
    OnlineList, OnlineRowTap,
    ::testing::Values(
        //      name                       state             busy   rel    online  dl  handoff nr     off    other  wait   mark   after
        TapCase{"new_online",              S::NotDownloaded, false, true,  true,   2,  false,  false, false, false, false, false, S::Downloading},
        TapCase{"new_offline",             S::NotDownloaded, false, true,  false,  0,  false,  false, true,  false, false, false, S::NotDownloaded},
        TapCase{"new_unreleased",          S::NotDownloaded, false, false, true,   0,  false,  true,  false, false, false, false, S::NotDownloaded},
        TapCase{"new_unreleased_offline",  S::NotDownloaded, false, false, false,  0,  false,  true,  true,  false, false, false, S::NotDownloaded},
        TapCase{"new_busy",                S::NotDownloaded, true,  true,  true,   0,  false,  false, false, true,  false, false, S::NotDownloaded},
        TapCase{"new_busy_unreleased",     S::NotDownloaded, true,  false, true,   0,  false,  true,  false, true,  false, false, S::NotDownloaded},
        TapCase{"new_busy_offline",        S::NotDownloaded, true,  true,  false,  0,  false,  false, true,  true,  false, false, S::NotDownloaded},
        TapCase{"downloading",             S::Downloading,   true,  true,  true,   0,  false,  false, false, false, false, false, S::Downloading},
        TapCase{"downloading_offline",     S::Downloading,   true,  true,  false,  0,  false,  false, true,  false, false, false, S::Downloading},
        TapCase{"downloaded",              S::Downloaded,    false, true,  true,   0,  true,   false, false, false, false, false, S::Downloaded},
        TapCase{"downloaded_marker_offline", S::Downloaded,  false, false, false,  0,  true,   false, true,  false, false, false, S::Downloaded},
        TapCase{"downloaded_busy",         S::Downloaded,    true,  true,  true,   0,  false,  false, false, false, true,  false, S::Downloaded},
        TapCase{"downloaded_busy_marker",  S::Downloaded,    true,  false, true,   0,  false,  true,  false, false, true,  false, S::Downloaded},
        TapCase{"locked",                  S::Locked,        false, true,  true,   0,  false,  false, false, false, false, true,  S::Locked},
        TapCase{"locked_busy_offline",     S::Locked,        true,  true,  false,  0,  false,  false, true,  false, false, true,  S::Locked},
        TapCase{"locked_unreleased",       S::Locked,        false, false, true,   0,  false,  true,  false, false, false, true,  S::Locked}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineRowTapEdges, AReleasedTitleDiffersFromTheMarkerInAnyCharacter) {
    for (const char* t : {"belum di rilis", "Belum Di rilis ", "Belum Di Rilis"}) {
        // A new driver for each title: an accepted download leaves the row Downloading and the
        // flag raised, which would stop the next one.
        MenuDriver d;
        FakeHttp& http = d.fake_http();
        d.catalogue({{kSong, {t, "http://x/a", "http://x/b"}}});
        d.show(kSong);
        d.tap_row(kSong);
        EXPECT_EQ(http.gets.size(), 2u) << '"' << t << '"';
    }
}

// No catalogue is given, so the row's default title has to act as the marker. Both notices are
// raised by such a tap, as new_unreleased_offline shows; here only one may remain alive.
TEST(OnlineRowTapEdges, WithAMarkerTitleOfflineOnlyTheNotReleasedNoticeIsSeen) {
    MenuDriver d;
    d.fake_http().up = false;
    d.show(kSong);
    d.tap_row(kSong);
    d.frames(2);
    EXPECT_TRUE(d.exists("obj_data_blm_ada"));
    EXPECT_FALSE(d.exists("obj_tidak_konek"));
}

TEST(OnlineRowTapEdges, ASecondTapOfflineRestartsTheOfflineNotice) {
    MenuDriver d;
    d.fake_http().up = false;
    d.catalogue({{kSong, {"Lagu Kita", "http://x/a", "http://x/b"}}});
    d.show(kSong);
    d.tap_row(kSong);
    d.frames(20);
    d.tap_row(kSong);
    EXPECT_EQ(d.count_notice("obj_tidak_konek"), 2);
    // The log holds two raises but one instance is left, so the second notice replaces the first
    // instead of stacking on it. exists() could not tell one from two.
    EXPECT_EQ(d.game.count(*Kinds::find("obj_tidak_konek")), 1);
}

TEST(OnlineRowTapEdges, TwoHandOffsLeaveBothSongsChosen) {
    MenuDriver d;
    d.show(kSong);
    ASSERT_TRUE(d.row(kSong));
    // Stands in for a finished download; the title is still the default one, which does not hinder
    // the hand-off.
    d.row(kSong)->set_state(RowState::Downloaded);
    d.frames(1);
    d.tap_row(kSong);
    ASSERT_EQ(d.game.room_name(), "room_load_ads");
    d.game.goto_room("room_menu");
    d.frames(1);
    // Entering the menu gives the defaults again; the song flags of a run
    // without it stay set, so set the first one as the tap left it.
    d.game.global().set(shared::ol_n(kSong), true);
    d.show(20);
    ASSERT_TRUE(d.row(20));
    d.row(20)->set_state(RowState::Downloaded);
    d.frames(1);
    d.tap_row(20);
    EXPECT_TRUE(d.game.global().get(shared::ol_n(kSong)).is_true());
    EXPECT_TRUE(d.game.global().get(shared::ol_n(20)).is_true());
}

// --- the gate

TEST(OnlineRowTapGate, ADragOverTheRowDoesNothing) {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    d.catalogue({{kSong, {"Lagu Kita", "http://x/a", "http://x/b"}}});
    d.show(kSong);
    double gy = button_y(kSong) + 40 - d.game.view().y;
    // With the view 100 above the button, gy is 140, the very point tap_row would use. The 30
    // units of movement are what set this apart from a tap.
    d.drag(791, gy + 30, gy);
    EXPECT_TRUE(http.gets.empty());
    EXPECT_EQ(d.count_notice("obj_data_blm_ada"), 0);
    // An accepted tap puts a number here, so the text still being in place shows that no streams
    // were made.
    EXPECT_EQ(d.game.global().get(shared::song_n(1)), Value("link"));
    EXPECT_EQ(d.game.global().get(shared::bisadownload100).real(), 1);
}

TEST(OnlineRowTapGate, ARowThatReachesUnderTheBarTakesNoTap) {
    MenuDriver d;
    FakeHttp& http = d.fake_http();
    d.catalogue({{kSong, {"Lagu Kita", "http://x/a", "http://x/b"}}});
    // The button's top 380 units below the view's top: with 10 more, it meets the bar at 444.
    d.game.view().y = button_y(kSong) - 380;
    d.frames(2);
    ASSERT_TRUE(d.row(kSong));
    ASSERT_EQ(d.row(kSong)->kenabgbawah, 1);
    // The tap lands 20 units below the button's top, so it would hit if the gate let it. tap_row
    // can't be used: it would aim at 420, past its own limit of 400.
    d.tap(791, 400);
    EXPECT_TRUE(http.gets.empty());
    EXPECT_EQ(d.count_notice("obj_data_blm_ada"), 0);
    // Ten units higher it takes taps again.
    d.game.view().y = button_y(kSong) - 360;
    d.frames(2);
    ASSERT_TRUE(d.row(kSong));
    EXPECT_EQ(d.row(kSong)->kenabgbawah, 0);
    // Same screen point, now 40 units below the button's top.
    d.tap(791, 400);
    EXPECT_EQ(http.gets.size(), 2u);
}

// --- the streams

// Counts the streams that are alive, over the headless audio.
class CountingAudio final : public Audio {
public:
    // Takes ownership of the real service and passes every call on; only creating and destroying
    // streams is counted as well.
    explicit CountingAudio(std::unique_ptr<Audio> inner) : a_(std::move(inner)) {}
    int live = 0, made = 0;
    void set_sink(EventSink* s) override { a_->set_sink(s); }
    int add_asset(std::string n, std::filesystem::path f) override { return a_->add_asset(std::move(n), std::move(f)); }
    int find_asset(std::string_view n) const override { return a_->find_asset(n); }
    int asset_count() const override { return a_->asset_count(); }
    int create_stream(std::filesystem::path f) override {
        // made only grows, while live also falls with each destroy. A leak shows as live above the
        // expected number, a stream destroyed twice as live below it.
        ++live, ++made;
        return a_->create_stream(std::move(f));
    }
    void destroy_stream(int s) override {
        --live;
        a_->destroy_stream(s);
    }
    bool opens_as_ogg(const std::filesystem::path& f) override { return a_->opens_as_ogg(f); }
    double play(int s, double p, bool l) override { return a_->play(s, p, l); }
    double position(double h) const override { return a_->position(h); }
    void set_asset_position(int s, double t) override { a_->set_asset_position(s, t); }
    bool is_playing(int s) const override { return a_->is_playing(s); }
    void stop(double h) override { a_->stop(h); }
    void pause_all() override { a_->pause_all(); }
    void resume_all() override { a_->resume_all(); }
    void stop_all() override { a_->stop_all(); }
    void set_master_volume(double v) override { a_->set_master_volume(v); }
    double master_volume() const override { return a_->master_volume(); }
    void end_frame() override { a_->end_frame(); }
    std::vector<VoiceInfo> voices() const override { return a_->voices(); }

private:
    std::unique_ptr<Audio> a_;
};

TEST(OnlineRowTapStreams, EveryAcceptedTapMakesThreeHundredAndLeaksNone) {
    MenuDriver d;
    // Offline, the row stays NotDownloaded, so the same tap can be repeated; it is accepted and
    // makes its streams all the same.
    d.fake_http().up = false;
    // The service slot is empty until the wrapper is put back two lines on, so no frame may run in
    // between. The reference stays valid, since the move hands over the pointer and not the
    // object.
    auto counting = std::make_unique<CountingAudio>(std::move(d.game.services().audio));
    CountingAudio& audio = *counting;
    d.game.services().audio = std::move(counting);
    d.show(kSong);
    std::vector<Value> first;
    for (int tap = 1; tap <= 5; ++tap) {
        d.tap_row(kSong);
        EXPECT_EQ(audio.made, 300 * tap);
        // After the third tap, for example, made is 900 and live still 300: each tap destroys the
        // set before it.
        EXPECT_EQ(audio.live, 300);
        if (tap == 1) {
            for (int m = 1; m <= 300; ++m) first.push_back(d.game.global().get(shared::song_n(m)));
        }
    }
    for (int m = 1; m <= 300; ++m) {
        EXPECT_TRUE(d.game.global().get(shared::song_n(m)).is_real());
        // Slot by slot, the fifth tap's handle differs from the first tap's, so a stale handle
        // can't be mistaken for a current one.
        EXPECT_NE(d.game.global().get(shared::song_n(m)), first[m - 1]);
    }
    // The defaults of a new visit to the menu do not strand the last tap's streams.
    d.reenter();
    d.show(kSong);
    d.tap_row(kSong);
    // If the fifth tap's streams had been lost on re-entry, this sixth tap would bring live to
    // 600.
    EXPECT_EQ(audio.live, 300);
}

} // namespace
} // namespace online_test
