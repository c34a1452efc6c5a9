#pragma once
#include <string_view>

#include "ads/pop_in.h"

namespace lirik::ads {

// An answer of the unlock dialog, "Ya" or "Tidak", told apart by its x
// alone. It acts on the press, not the release.
class Object123 : public PopIn {
public:
    static constexpr const char* kName = "object123";
    // In the menu room, 850 wide: half its width less and more the answers' distance.
    static constexpr double kYaX = 345, kTidakX = 505;
    static constexpr double kTextAbove = 15;
    // Frames from an answer to the menu scroller's return.
    static constexpr int kScrollerReturnFrames = 15;

    bool is_ya() const { return real_eq(x, kYaX); }
    bool is_tidak() const { return real_eq(x, kTidakX); }
    std::string_view text() const { return is_ya() ? "Ya" : is_tidak() ? "Tidak" : ""; }

    void on_create() override;
    void on_press() override;
    void on_draw() override;
};

} // namespace lirik::ads
