#pragma once
#include <string_view>

#include "ads/pop_in.h"

namespace lirik::ads {

// The unlock dialog's box with its question. Opening it takes the menu
// scroller away and holds the tap permission, so the menu neither scrolls
// nor takes taps until an answer; it creates the two answers below it.
class ObjYakin : public PopIn {
public:
    static constexpr const char* kName = "obj_yakin";
    static constexpr std::string_view kQuestion = "Lihat Video Untuk Membuka Lagu ?";
    // The answers stand this far left and right of the box, and below it.
    static constexpr double kAnswerDx = 80, kAnswerDy = 100;
    static constexpr double kQuestionAbove = 50;

    void on_create() override;
    void on_draw() override;
};

} // namespace lirik::ads
