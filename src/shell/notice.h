#pragma once
// The eight notices: a fixed text that fades in and out near the bottom of
// the view and then destroys itself. One rule over a table; each notice
// is a kind of its own so that others can test whether one exists.
#include <string_view>

#include "platform/game.h"

namespace lirik::shell {

enum class NoticeId {
    ShowMessage,      // download done
    ShowGagal,        // download failed
    TidakKonek,       // offline
    SedangDownload,   // another download runs
    SedangDownload1,  // wait for the download
    DataBlmAda,       // not released yet
    BerhasilVideo,    // unlock done
    GagalVideo,       // unlock failed
};
inline constexpr int kNoticeCount = 8;

struct NoticeSpec {
    const char* name;
    std::string_view text;  // '#' breaks the line
    int gives_way_to;       // destroyed in a step in which this notice exists; -1 none
    bool needs_release;     // destroyed at creation while the release flag is 0
};

inline constexpr NoticeSpec kNotices[kNoticeCount] = {
    {"obj_show_message", "File Sudah Di Download", static_cast<int>(NoticeId::ShowGagal), false},
    {"obj_show_gagal", "Download Gagal,Koneksi Anda Terlalu Selow", -1, false},
    {"obj_tidak_konek", "Periksa Jaringan Internet Anda !!!", static_cast<int>(NoticeId::DataBlmAda), false},
    {"obj_sedang_download", "Download Yang Lain Sedang Dalam Proses !!!", -1, false},
    {"obj_sedang_download1", "Tunggu Hingga Proses Download Selesai#Tidak Mau Menunggu Silahkan Restart App !!!", -1,
     false},
    {"obj_data_blm_ada", "Lagu Belum Release,Mohon Di Tunggu !!!", -1, true},
    {"obj_berhasil_video", "Berhasil Membuka Lagu", -1, false},
    {"obj_gagal_video", "Gagal Membuka Lagu, Tonton Video Sampai Habis", -1, false},
};

class Notice : public Instance {
public:
    static constexpr double kStep = 0.02;
    static constexpr double kBelowViewTop = 400;

    double a = 0;  // the text's opacity
    double b = 0;  // 0 fading in, 1 fading out

    explicit Notice(NoticeId id) : id_(id) {}
    const NoticeSpec& spec() const { return kNotices[static_cast<int>(id_)]; }

    void on_create() override;
    void on_step() override;
    void on_draw() override;

private:
    int toast() const;  // the backing that keeps the text legible over the menu
    NoticeId id_;
};

template <NoticeId I>
class NoticeKind final : public Notice {
public:
    static constexpr const char* kName = kNotices[static_cast<int>(I)].name;
    static constexpr const char* kLogAs = "notice";
    NoticeKind() : Notice(I) {}
};

using ObjShowMessage = NoticeKind<NoticeId::ShowMessage>;
using ObjShowGagal = NoticeKind<NoticeId::ShowGagal>;
using ObjTidakKonek = NoticeKind<NoticeId::TidakKonek>;
using ObjSedangDownload = NoticeKind<NoticeId::SedangDownload>;
using ObjSedangDownload1 = NoticeKind<NoticeId::SedangDownload1>;
using ObjDataBlmAda = NoticeKind<NoticeId::DataBlmAda>;
using ObjBerhasilVideo = NoticeKind<NoticeId::BerhasilVideo>;
using ObjGagalVideo = NoticeKind<NoticeId::GagalVideo>;

// The kind of a notice by its id.
const Kind& notice_kind(NoticeId id);

} // namespace lirik::shell
