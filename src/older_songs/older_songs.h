#pragma once
// The older song set: the objects of the app's earlier song generation.
// No room of the app places them and no code path starts them (their song
// flags are only ever set false, the older list's play flags never true);
// they keep their full behaviour for rooms that place them.
//
// | kinds                                   | role                                   | room   | placed |
// |-----------------------------------------|----------------------------------------|--------|--------|
// | butiran_debu, separuh_aku,              | older lyric objects, created by the    | room3  | no     |
// | cinta_dalam_hati, samson_diujung_jalan, | song start for their (never true)      |        |        |
// | seventeen_jaga_slalu                    | song flags                             |        |        |
// | tmbl_tercipta_untukku, tmbl_kupinang_kau| older song buttons; tmb_tasmol is      | -      | no     |
// | tmb_nelbur, tmb_nenekku_pahlawanku,     | disabled for good                      |        |        |
// | tmb_tasmol                              |                                        |        |        |
// | obj_gerakv2                             | the older online list's scroller       | -      | no     |
// | kupinang_kau, tercipta_untukku,         | stanza objects; the first two also     | -      | no     |
// | nelbur_lelakimu, nenekku_pahlawanku,    | move by their second-mark tables       |        |        |
// | kesempurnaan_cinta                      |                                        |        |        |
#include <vector>

#include "platform/game.h"

namespace lirik::older_songs {

// Every kind of the set, registered with the runtime.
std::vector<const Kind*> kinds();

} // namespace lirik::older_songs
