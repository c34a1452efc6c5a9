#include "platform/ads_standin.h"

#include <algorithm>
#include <cmath>

#include "platform/draw_list.h"
#include "platform/fonts.h"

namespace lirik {

namespace {

constexpr Colour kPanel{24, 24, 28};
constexpr Colour kButton{220, 220, 220};
constexpr Colour kBannerColour{60, 60, 70};
constexpr Colour kTrack{70, 70, 80}, kProgress{240, 200, 60}, kHint{180, 180, 190};

DrawItem rect(double x, double y, double w, double h, Colour c) { return DrawItem::rect(x, y, w, h, c, 1, true); }

// A line of text centred on (cx, cy).
DrawItem text(std::string s, int font, double cx, double cy, Colour c) {
    const Fonts& f = Fonts::shared();
    // Rounded so that text starts on a whole coordinate: a width of 101 centred on 200 gives
    // 149.5, drawn from 150.
    double x = std::round(cx - f.width(font, s) / 2);
    double y = std::round(cy - f.line_height(font) / 2);
    return DrawItem::line(x, y, std::move(s), font, c, 1, true);
}

} // namespace

// An idle load returns before the decrement. From kLoadFrames = 10, nine calls return false and
// the tenth sets ready; going back to -1 makes each request report its completion once.
bool AdsStandin::Load::tick() {
    if (frames_left < 0 || --frames_left > 0) return false;
    frames_left = -1;
    ready = true;
    return true;
}

void AdsStandin::post(const char* type, bool with_loaded) {
    // Without a sink the event is dropped, not kept for later.
    if (!sink_) return;
    AsyncEvent ev;
    ev.type = AsyncEvent::Type::Ads;
    ev.map["id"] = kEventId;
    ev.map["type"] = type;
    if (with_loaded) ev.map["loaded"] = 1;
    sink_->post(std::move(ev));
}

void AdsStandin::init(const std::string& interstitial_id, const std::string& app_id) {
    log("init");
    calls_.push_back({"init", {interstitial_id, app_id}});
}

void AdsStandin::load_interstitial() {
    log("load_interstitial");
    // Asking again during a load starts the countdown over. ready is left as it is, so an ad that
    // has already loaded can still be shown meanwhile.
    interstitial_.frames_left = kLoadFrames;
}

void AdsStandin::show_interstitial() {
    log("show_interstitial");
    if (!interstitial_.ready || showing_ != Showing::None) return;
    interstitial_.ready = false;
    showing_ = Showing::Interstitial;
}

void AdsStandin::load_rewarded(const std::string& rewarded_id) {
    log("load_rewarded");
    calls_.push_back({"load_rewarded", {rewarded_id}});
    rewarded_.frames_left = kLoadFrames;
}

void AdsStandin::show_rewarded() {
    log("show_rewarded");
    // Does nothing before the load is done or while another full-screen ad is up. A successful
    // show clears ready, so the next one needs a new load.
    if (!rewarded_.ready || showing_ != Showing::None) return;
    rewarded_.ready = false;
    showing_ = Showing::Rewarded;
    countdown_ = kRewardFrames;
    watched_ = false;
    post("rewardedvideo_adopened", false);
    post("rewardedvideo_videostarted", false);
}

void AdsStandin::banner_add(const std::string& banner_id, int size_code) {
    log("banner_add");
    calls_.push_back({"banner_add", {banner_id, std::to_string(size_code)}});
    // Adding a banner again hides the present one until the new load completes, and puts it back
    // at the default place.
    banner_ = Banner::Loading;
    banner_load_ = Load{kLoadFrames, false};
    banner_moved_ = false;
}

// A phone's display keeps its size, so the app places the banner once,
// from the display it sees when it asks the banner's size; a window may be
// resized or maximised, before the move as well as after it. So the place
// is kept as an offset from the bottom centre of the display the app saw,
// and the strip keeps that offset from the bottom centre of the display as
// it is.
void AdsStandin::banner_move(double x, double y) {
    log("banner_move");
    const int w = asked_ ? asked_w_ : display_w_, h = asked_ ? asked_h_ : display_h_;
    banner_dx_ = x - (w - kBannerWidth) / 2;
    banner_dy_ = y - (h - kBannerHeight);
    banner_moved_ = true;
}

void AdsStandin::banner_remove() {
    log("banner_remove");
    banner_ = Banner::None;
    // Clears a pending load too, which would otherwise complete in begin_frame and show the banner
    // after its removal.
    banner_load_ = Load{};
}

void AdsStandin::note_asked() const {
    asked_ = true;
    asked_w_ = display_ ? display_->display_width() : display_w_;
    asked_h_ = display_ ? display_->display_height() : display_h_;
}

// The size is fixed, so it is known before any banner is added.
double AdsStandin::banner_width() const {
    log("banner_width");
    note_asked();
    return kBannerWidth;
}

double AdsStandin::banner_height() const {
    log("banner_height");
    note_asked();
    return kBannerHeight;
}

void AdsStandin::begin_frame() {
    if (interstitial_.tick()) post("interstitial_load", true);
    if (rewarded_.tick()) post("rewardedvideo_adloaded", false);
    if (banner_load_.tick()) {
        banner_ = Banner::Shown;
        post("banner_load", true);
    }
    // The countdown stops at zero, so the watched event is posted once, and the panel stays up
    // until it is closed.
    if (showing_ == Showing::Rewarded && countdown_ > 0 && --countdown_ == 0) {
        watched_ = true;
        post("rewardedvideo_watched", false);
    }
}

void AdsStandin::close() {
    // Closing early posts this event with no watched event before it, which is how a listener
    // tells a skipped ad from a finished one. An interstitial closes without an event.
    if (showing_ == Showing::Rewarded) post("rewardedvideo_adclosed", false);
    showing_ = Showing::None;
    countdown_ = 0;
}

bool AdsStandin::on_close(double x, double y) const {
    double bx = display_w_ - kCloseMargin - kCloseSize, by = kCloseMargin;
    return x >= bx && x < bx + kCloseSize && y >= by && y < by + kCloseSize;
}

void AdsStandin::touch(bool, bool released, double x, double y) {
    if (covers_screen() && released && on_close(x, y)) close();
}

void AdsStandin::watch() {
    // Posts the reward before the close event, the same order as a video played to its end;
    // watched_ prevents a second reward when the countdown has already run out.
    if (showing_ == Showing::Rewarded && !watched_) {
        watched_ = true;
        post("rewardedvideo_watched", false);
    }
    close();
}

void AdsStandin::skip() { close(); }

void AdsStandin::draw(DrawList& out, int w, int h) const {
    // Recorded before the early return below, so that banner_move and on_close use the current
    // size even when nothing is drawn.
    display_w_ = w;
    display_h_ = h;
    if (banner_ == Banner::Shown && !covers_screen()) {
        // Until it is moved the strip stands where the SDK would put it: bottom centre.
        double x = (w - kBannerWidth) / 2 + (banner_moved_ ? banner_dx_ : 0);
        double y = h - kBannerHeight + (banner_moved_ ? banner_dy_ : 0);
        out.items.push_back(rect(x, y, kBannerWidth, kBannerHeight, kBannerColour));
        // A badge at the left marks the strip as an ad, as the SDK's banners do.
        const double badge_w = 56, badge_h = 24, bx = x + 10, by = y + (kBannerHeight - badge_h) / 2;
        out.items.push_back(rect(bx, by, badge_w, badge_h, kProgress));
        out.items.push_back(text("Iklan", kBadgeFont, bx + badge_w / 2, by + badge_h / 2, kBlack));
        const double rest = bx + badge_w;
        out.items.push_back(text("Contoh Banner", kBannerFont, (rest + x + kBannerWidth) / 2, y + kBannerHeight / 2, kWhite));
    }
    if (!covers_screen()) return;
    out.items.push_back(rect(0, 0, w, h, kPanel));
    out.items.push_back(text("Iklan", kTitleFont, w / 2.0, h / 2.0, kWhite));
    if (showing_ == Showing::Rewarded) {
        // Rounded up, so the number stays at 1 down to the last frame: kRoomSpeed + 1 frames left
        // show as 2.
        int seconds = (countdown_ + kRoomSpeed - 1) / kRoomSpeed;
        std::string line = countdown_ > 0 ? std::to_string(seconds) : std::string("Selesai");
        out.items.push_back(text(line, kSmallFont, w / 2.0, h / 2.0 + 60, kWhite));
        // How much of the video has played; closing before the end forfeits the reward.
        double bar = std::min(kProgressWidth, w - 2.0 * kCloseMargin);
        double px = (w - bar) / 2, py = h / 2.0 + 100;
        // Multiplying by bar first keeps the division in doubles; the two frame counts divided as
        // integers would give 0 until the end.
        double played = bar * (kRewardFrames - countdown_) / kRewardFrames;
        out.items.push_back(rect(px, py, bar, kProgressHeight, kTrack));
        out.items.push_back(rect(px, py, played, kProgressHeight, kProgress));
        out.items.push_back(text(countdown_ > 0 ? "Tonton sampai habis untuk membuka lagu" : "Tutup untuk kembali",
                                 kSmallFont, w / 2.0, py + 40, kHint));
    }
    double bx = w - kCloseMargin - kCloseSize;
    out.items.push_back(rect(bx, kCloseMargin, kCloseSize, kCloseSize, kButton));
    out.items.push_back(text("X", kSmallFont, bx + kCloseSize / 2, kCloseMargin + kCloseSize / 2, kBlack));
}

} // namespace lirik
