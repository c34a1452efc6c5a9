#pragma once
// The backdrop painters: each draws one image at a fixed place relative to
// the view's top-left, every frame, so the image stays still on the screen
// while the view moves. One rule over a table; each painter is a kind.
#include "platform/game.h"

namespace lirik::shell {

enum class PainterId { DrawBack, Object72, BackgroundVersi2, Object82, Object94 };
inline constexpr int kPainterCount = 5;

struct PainterSpec {
    const char* name;
    int (*sprite)();   // the image
    double dx, dy;     // the origin's place relative to the view's top-left
    bool starts_hidden;  // makes itself visible when created
    double depth;
};

const PainterSpec& painter_spec(PainterId id);

class Painter : public Instance {
public:
    explicit Painter(PainterId id);
    const PainterSpec& spec() const { return painter_spec(id_); }
    void on_create() override;
    void on_draw() override;

private:
    PainterId id_;
};

template <PainterId I>
class PainterKind final : public Painter {
public:
    static constexpr const char* kName = I == PainterId::DrawBack           ? "draw_back"
                                         : I == PainterId::Object72         ? "object72"
                                         : I == PainterId::BackgroundVersi2 ? "background_versi2"
                                         : I == PainterId::Object82         ? "object82"
                                                                            : "object94";
    PainterKind() : Painter(I) {}
};

using DrawBack = PainterKind<PainterId::DrawBack>;                   // the menu's light backdrop
using Object72 = PainterKind<PainterId::Object72>;                   // the title chip of the waiting screens
using BackgroundVersi2 = PainterKind<PainterId::BackgroundVersi2>;  // the waiting screens' waves
using Object82 = PainterKind<PainterId::Object82>;                   // a dark backdrop
using Object94 = PainterKind<PainterId::Object94>;                   // the other dark backdrop

} // namespace lirik::shell
