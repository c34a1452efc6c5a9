// The app's own rooms hold nothing of the older song set: on a built-in
// song's whole road (menu, waiting screen, song room, Back, menu) no
// instance of an older kind stands in any frame.
#include <set>

#include "content/songs.h"
#include "older_songs/older_songs.h"
#include "shell_support.h"

using namespace lirik;

namespace {

TEST(OlderInTheApp, NoRoomOfTheAppHoldsAnOlderObject) {
    std::set<const Kind*> older;
    for (const Kind* k : older_songs::kinds()) older.insert(k);
    ASSERT_EQ(older.size(), 16u);

    shell_test::Driver d;
    app::add_rooms(d.game);
    d.game.start();
    std::set<std::string> rooms;
    auto look = [&] {
        rooms.insert(d.game.room_name());
        for (Instance* inst : d.game.instances())
            EXPECT_EQ(older.count(&inst->kind()), 0u) << inst->kind().name << " in " << d.game.room_name();
    };
    auto check = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            d.frames(1);
            look();
        }
    };
    look();
    check(80);
    d.tap(400, content::songs()[0].label_y + 14);
    for (int i = 0; i < 400 && !d.game.ads().covers_screen(); ++i) check(1);
    d.game.ads().skip();  // the waiting screen's interstitial, closed
    for (int i = 0; i < 400 && d.game.room_name() != "room3"; ++i) check(1);
    ASSERT_EQ(d.game.room_name(), "room3");
    check(90);
    d.input.key(Key::Back);
    for (int i = 0; i < 400 && d.game.room_name() != "room_menu"; ++i) check(1);
    EXPECT_EQ(d.game.room_name(), "room_menu");
    EXPECT_EQ(rooms, (std::set<std::string>{"room2", "room_menu", "room_load_ads", "room3", "room_load_ads5"}));
}

} // namespace
