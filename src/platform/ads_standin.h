#pragma once
// A local stand-in for the mobile ads SDK, which has no desktop version:
// every load succeeds a few frames after it is asked for, full-screen ads
// are panels drawn over the window with a close button, and the banner is
// a strip drawn where it was moved to.
#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/services.h"

namespace lirik {

class AdsStandin final : public Ads {
public:
    static constexpr int kEventId = 9817;
    static constexpr int kLoadFrames = 10;
    static constexpr int kRewardFrames = 5 * kRoomSpeed;  // 5 seconds
    static constexpr double kBannerWidth = 320, kBannerHeight = 50;
    static constexpr double kCloseSize = 44, kCloseMargin = 12;
    static constexpr int kTitleFont = 5, kSmallFont = 4, kBannerFont = 2, kBadgeFont = 3;
    static constexpr double kProgressWidth = 360, kProgressHeight = 6;

    // The display is the one the app reads its sizes from; without it
    // (a test of the stand-in alone) the display as last drawn serves.
    explicit AdsStandin(const Device* display = nullptr) : display_(display) {}

    void set_sink(EventSink* sink) override { sink_ = sink; }
    void init(const std::string& interstitial_id, const std::string& app_id) override;
    void load_interstitial() override;
    void show_interstitial() override;
    void load_rewarded(const std::string& rewarded_id) override;
    void show_rewarded() override;
    void banner_add(const std::string& banner_id, int size_code) override;
    void banner_move(double x, double y) override;
    void banner_remove() override;
    double banner_width() const override;
    double banner_height() const override;

    void begin_frame() override;
    bool covers_screen() const override { return showing_ != Showing::None; }
    void touch(bool pressed, bool released, double display_x, double display_y) override;
    void draw(DrawList& out, int display_w, int display_h) const override;
    void watch() override;
    void skip() override;

    // What a test or a screenshot may want to know.
    bool interstitial_showing() const { return showing_ == Showing::Interstitial; }
    bool rewarded_showing() const { return showing_ == Showing::Rewarded; }
    int countdown() const { return countdown_; }
    bool banner_visible() const { return banner_ == Banner::Shown; }
    // Each call that carries identifiers or a size code, with them, in order.
    struct Call {
        std::string op;
        std::vector<std::string> args;
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    enum class Showing { None, Interstitial, Rewarded };
    enum class Banner { None, Loading, Shown };
    struct Load {
        int frames_left = -1;  // -1: nothing asked for
        bool ready = false;
        // Counts a frame down; true on the frame the load completes.
        bool tick();
    };

    void post(const char* type, bool with_loaded);
    void log(std::string_view op) const {
        if (sink_) sink_->log("ad", op);
    }
    void close();
    // The close button's box, top right of the last drawn display.
    bool on_close(double x, double y) const;

    EventSink* sink_ = nullptr;
    const Device* display_ = nullptr;
    std::vector<Call> calls_;
    Load interstitial_, rewarded_, banner_load_;
    Showing showing_ = Showing::None;
    int countdown_ = 0;
    bool watched_ = false;
    Banner banner_ = Banner::None;
    bool banner_moved_ = false;
    double banner_dx_ = 0, banner_dy_ = 0;  // from the display's bottom centre
    // The display when the app last asked the banner's size: the one it
    // computes the banner's place from, which a move is read against.
    mutable bool asked_ = false;
    mutable int asked_w_ = 0, asked_h_ = 0;
    void note_asked() const;
    // The display as last drawn: where the close button is, and what a
    // banner's move is relative to when the app has not asked its size.
    mutable int display_w_ = static_cast<int>(kGuiWidth), display_h_ = static_cast<int>(kGuiHeight);
};

} // namespace lirik
