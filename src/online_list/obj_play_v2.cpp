#include "online_list/obj_play_v2.h"

#include <string>

#include "online_list/depths.h"
#include "online_list/figure.h"
#include "online_list/shared_values.h"
#include "online_list/leave_view.h"
#include "online_list/online_art.h"
#include "online_list/rows.h"
#include "online_list/song_files.h"
#include "platform/sprite.h"
#include "platform/storage.h"
#include "shell/notice.h"
#include "shell/obj_bg_bawah.h"
#include "shell/room_names.h"

namespace lirik::online_list {

namespace {

constexpr int kFigureFont = 3;
constexpr double kFigureAboveMiddle = 15;

bool equals(const Value& v, double d) { return v == Value(d); }

} // namespace

std::optional<int> ObjPlayV2::song() const { return song_of_button(y); }

std::optional<int> ObjPlayV2::slot() const {
    auto n = song();
    return n ? video_slot_of(*n) : std::nullopt;
}

void ObjPlayV2::on_create() {
    sprite_index = art::row_button();
    depth = kDepthOnlineButton;
    image_yscale += art::kButtonYScale - 1;
    a = 0;
    download = "";
    size = 0;
    progress = 0;
    set_state(RowState::NotDownloaded);
    auto n = song();
    if (n && song_downloaded(game().storage(), *n)) set_state(RowState::Downloaded);
    // Also at once: the reader's pass at the menu's start has given the
    // records, and a row first seen after a fast drag must not offer a
    // download before its timer has counted ten frames in view.
    if (n) lock_test(*n);
    alarm[kLockTimer] = kLockFrames;
}

void ObjPlayV2::lock_test(int n) {
    // Only a row still waiting to be downloaded turns locked: one whose
    // download started keeps downloading.
    // Nor one that a watched video unlocked: its record was written then,
    // but the shared value only catches up at the reader's next pass.
    auto k = slot();
    if (!k || unlocked || state() != RowState::NotDownloaded) return;
    if (!song_downloaded(game().storage(), n) && equals(global().get(shared::bukavideo_n(*k)), 0))
        set_state(RowState::Locked);
}

void ObjPlayV2::unlock() {
    set_state(RowState::NotDownloaded);
    unlocked = true;
}

void ObjPlayV2::on_alarm(int n) {
    if (n == kLockTimer) {
        if (auto song_n = song()) lock_test(*song_n);
    } else if (n == kMarksTimer) {
        for (int k = 1; k <= kVideoSlotCount; ++k) global().set(shared::berhasilvideo_n(k), 0);
    }
}

void ObjPlayV2::on_step() {
    if (state() == RowState::Downloading) global().set(shared::bisadownload99, 1);
    kenabgbawah = game().place_meeting<shell::ObjBgBawah>(*this, x, y - kBarTestRise) ? 1 : 0;
}

void ObjPlayV2::on_end_step() {
    // Leaving the view, judged after every step of the frame has moved the
    // view and woken rows, so it does not depend on the order of instances.
    // A downloading row stays, to hear its download and keep the busy flag.
    if (state() != RowState::Downloading && outside_view(*this)) game().deactivate(this);
}

void ObjPlayV2::on_release() {
    auto n = song();
    if (!n) return;
    Game& g = game();
    SharedState& s = global();
    // 1. The gate.
    if (!equals(s.get(shared::mousebisa1), shared::kTapAllowed) || kenabgbawah != 0) return;
    // No step of the tap changes the busy flag.
    const bool idle = equals(s.get(shared::bisadownload99), 0), busy = equals(s.get(shared::bisadownload99), 1);
    // 2. The release test, before the not-released notice, whose creation reads the flag.
    s.set(shared::bisadownload100, s.get(shared::judul_n(*n)) == Value(kNotReleased) ? 1 : 0);
    if (!g.exists<shell::ObjDataBlmAda>()) g.create<shell::ObjDataBlmAda>(0, 0);
    g.with_all<shell::ObjTidakKonek>([&](shell::ObjTidakKonek& t) { g.destroy(&t); });
    // 3. The hand-off; the room change waits for the end of the frame.
    if (idle && state() == RowState::Downloaded) {
        s.set(shared::ol_n(*n), true);
        s.set(shared::versi3, true);
        g.goto_room(rooms::kLoadAds);
    }
    // 4. The download, or the offline notice: asked of the song's audio link.
    if (g.http().network_connected(s.get(shared::link_n(*n)).to_string())) {
        if (equals(s.get(shared::bisadownload100), 0) && state() == RowState::NotDownloaded && idle) start_download(*n);
    } else if (!g.exists<shell::ObjTidakKonek>()) {
        g.create<shell::ObjTidakKonek>(0, 0);
    }
    // 5. Fresh streams for every song.
    renew_streams();
    // 6, 7. Another download runs.
    if (busy && state() == RowState::NotDownloaded && !g.exists<shell::ObjSedangDownload>())
        g.create<shell::ObjSedangDownload>(0, 0);
    if (busy && state() == RowState::Downloaded && !g.exists<shell::ObjSedangDownload1>())
        g.create<shell::ObjSedangDownload1>(0, 0);
    // 8. The unlock request: the dialog is the ads' own kind, found by name.
    if (state() == RowState::Locked) {
        if (const Kind* dialog = Kinds::find(kUnlockDialog)) g.create(*dialog, x, y);
        if (auto k = slot()) s.set(shared::berhasilvideo_n(*k), 1);
    }
}

void ObjPlayV2::start_download(int n) {
    set_state(RowState::Downloading);
    Http& http = game().http();
    audio_done = table_done = failed = false;
    download = http.get_file(global().get(shared::link_n(n)).to_string(), audio_file(n), HttpKind::Song);
    download_algo = http.get_file(global().get(shared::algo_n(n)).to_string(), table_file(n), HttpKind::Ini);
}

void ObjPlayV2::renew_streams() {
    Audio& audio = game().audio();
    Storage& storage = game().storage();
    SharedState& s = global();
    for (int m = 1; m <= kSongs; ++m) {
        // Creating a stream opens nothing; the one it replaces is released.
        const std::string kept = shared::aliran_n(m);
        if (s.has(kept) && s.get(kept).is_real()) audio.destroy_stream(static_cast<int>(s.get(kept).real()));
        int id = audio.create_stream(storage.path_of(audio_file(m)));
        s.set(kept, id);
        s.set(shared::song_n(m), id);
    }
}

void ObjPlayV2::on_http(const AsyncEvent& event) {
    const HttpEvent ev(event);
    const Value& id = ev.id();
    const int status = ev.status();
    auto n = song();
    if (!n) return;
    bool audio = id == download, table = id == download_algo;
    if (!audio && !table) return;
    if (status == HttpEvent::kInProgress) {
        if (audio) {
            size = ev.content_length();
            progress = ev.size_downloaded();
        }
    } else if (status == HttpEvent::kFinished || status == HttpEvent::kFailed) {
        (audio ? audio_done : table_done) = true;
        failed = failed || status == HttpEvent::kFailed;
        // The row keeps downloading, and so stays in the frame loop, until
        // both requests have ended: a late file then finds it there to undo it.
        if (audio_done && table_done) finish(*n);
    }
}

void ObjPlayV2::finish(int n) {
    // Downloaded only as the rows at the menu's start would see it, both
    // files there and the table whole, and with audio that plays: an error
    // page or any other body that came as the audio is no song.
    Storage& storage = game().storage();
    if (!failed && song_downloaded(storage, n) && game().audio().opens_as_ogg(storage.path_of(audio_file(n))))
        complete();
    else
        fail(n);
}

void ObjPlayV2::complete() {
    set_state(RowState::Downloaded);
    game().create<shell::ObjShowMessage>(0, 0);
    global().set(shared::bisadownload99, 0);
    global().set(shared::bisadownload100, 1);
    a = 1;
    download = "";
    download_algo = "";
}

void ObjPlayV2::fail(int n) {
    // Both files: a table without its audio is no downloaded song, and
    // nothing else would ever remove it.
    game().storage().remove(audio_file(n));
    game().storage().remove(table_file(n));
    set_state(RowState::NotDownloaded);
    size = 0;
    progress = 0;
    global().set(shared::bisadownload99, 0);
    download = "";
    download_algo = "";
    audio_done = table_done = failed = false;
    game().create<shell::ObjShowGagal>(0, 0);
}

void ObjPlayV2::on_draw() {
    Game& g = game();
    g.draw_self(*this);
    if (size > 0 && progress > 0) {
        g.draw_set_font(kFigureFont);
        g.draw_set_halign(HAlign::Centre);
        g.draw_set_valign(VAlign::Top);
        g.draw_set_colour(kBlack);
        auto figure = download_figure(size, progress);
        if (a == 0 && figure) {
            const SpriteDef& s = Sprites::get(sprite_index);
            g.draw_text(x + s.width * image_xscale / 2, y + s.height * image_yscale / 2 - kFigureAboveMiddle,
                        std::to_string(*figure));
        }
        g.draw_set_halign(HAlign::Left);
    }
}

} // namespace lirik::online_list
