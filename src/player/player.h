#pragma once
// What the lyric player gives the song room: its objects with their places,
// and the room height they need.
//
// Its kinds, all in the song room (file named after each):
//   kind                      role                                         placed
//   obj_song_backdrop         the dark backdrop over the whole view        yes
//   obj_panggil               the song start: creates the flagged lyrics   yes
//   musik_1                   the song clock                               yes
//   object99                  the built-in songs' lyric scroller           yes
//   obj_gerakv3               the online songs' lyric scroller             becomes it
//   obj_sound_stop            the end watch, the pause's hand on the audio yes
//   obj_kembali               Back starts the fade                         yes
//   pasu_ya                   the on-screen pause button                   yes
//   obj_pause                 'K' toggles the pause; the second counter    yes
//   obj_draw_pause            the pause-state icon                         yes
//   (25 lyric objects)        one per built-in song, one rule over a table created
//   kembali_kemenu            the return timer of a natural end            created
//   obj_background_kembali    the Back fade                                created
//   object76                  the play-time display                        no
//   object46, obj_lag,        the frame-time mover and two elapsed-time    no
//   sound_track, object93     writers of the clock; the period counter
#include <vector>

#include "platform/game.h"

namespace lirik::player {

// The scroller starts at half the view's height, so the view, which
// centres it, starts at the room's top and moves the full 50 units with
// every line step.
inline constexpr double kScrollerX = 425, kScrollerY = 250;
// Room enough for a built-in song's 48 line steps or an online song's 100
// marks (plus some presses of the Down arrow), and the view below them.
inline constexpr double kSongRoomHeight = 6000;

// The song room's player objects in creation order: the backdrop, the song
// start, the clock, the scroller, the end watch, Back, the pause button,
// the 'K' key and the pause icon.
std::vector<Placement> song_room_placements();

} // namespace lirik::player
