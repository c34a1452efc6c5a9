#pragma once
// The title label of an online song: the list number and the catalogue
// title over the row's card.
#include <optional>

#include "platform/game.h"

namespace lirik::online_list {

class Object28 final : public Instance {
public:
    static constexpr const char* kName = "object28";
    static constexpr int kFont = 1;
    static constexpr double kTextLeft = 378, kTextAbove = 15;  // the text's top-left, from the label's position

    std::optional<int> song() const;
    void on_create() override;
    void on_end_step() override;  // leaving the view
    void on_draw() override;
};

} // namespace lirik::online_list
