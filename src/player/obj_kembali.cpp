/*
 * Creates the Back fade on a Back release; further releases do nothing while that object exists.
 */
#include "player/obj_kembali.h"

#include "player/obj_background_kembali.h"

namespace lirik::player {

void ObjKembali::on_key_release(Key key) {
    if (key == Key::Back && !game().exists<ObjBackgroundKembali>()) game().create<ObjBackgroundKembali>(0, 0);
}

} // namespace lirik::player
