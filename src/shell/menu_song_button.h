#pragma once
// The 25 menu song buttons: one kind per menu row (tmb_blitu ...
// tmbl_cinta_dalam_hati), all following one rule over the content's song
// table.
#include "content/songs.h"
#include "platform/game.h"

namespace lirik::shell {

class MenuSongButton : public Instance {
public:
    // row: 1..25
    explicit MenuSongButton(int row);

    const content::Song& song() const;

    void on_create() override;
    void on_release() override;

    // The kind of a row's button, registered at first use.
    static const Kind& kind(int row);
    static constexpr int kRows = 25;

private:
    int row_;
};

// Where a placed instance that becomes a row's button stands: its card
// over the row's label (before the create event's move).
struct RowPlace {
    double x, y;
};
RowPlace row_place(int row);

} // namespace lirik::shell
