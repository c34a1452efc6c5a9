#pragma once
// The song room's art, painted by code: a dark backdrop behind the white
// lyric, the round pause button and its icon.
namespace lirik::paint {
class Canvas;
}

namespace lirik::player {

inline constexpr int kButtonSize = 64;

// The pause button's plate: frame 0 playing (quiet glass), frame 1 paused (lit violet).
int pause_button_sprite();
// The pause-state icon: frame 0 the pause bars (playing), frame 1 the play
// triangle (paused). Same size and origin as the button, to lie on it.
int sprite5();
// 850 by 500: a night-blue gradient; nothing in it marks the line being sung.
int song_backdrop_sprite();

// Painters, exposed for the art's own tests; each paints on a cleared canvas of its sprite's size.
void paint_pause_button(paint::Canvas& cv, int frame);
void paint_pause_icon(paint::Canvas& cv, int frame);
void paint_song_backdrop(paint::Canvas& cv, int frame);

} // namespace lirik::player
