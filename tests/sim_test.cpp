#include <gtest/gtest.h>

#include <sstream>

#include "platform/game.h"
#include "sim/script.h"

using namespace lirik;

namespace {

// A test room whose only object counts presses and leaves after a tap.
struct TapCounter : Instance {
    static constexpr const char* kName = "sim_tap_counter";
    void on_press_anywhere() override {
        global()["presses"] = global().get("presses").real() + 1;
        global()["press_y"] = game().touch().raw_y;
    }
    void on_key_release(Key k) override {
        if (k == Key::Back) game().goto_room("sim_end");
    }
};
struct Notice : Instance {
    static constexpr const char* kName = "sim_notice";
    static constexpr const char* kLogAs = "notice";
};
struct Spawner : Instance {
    static constexpr const char* kName = "sim_spawner";
    void on_create() override { alarm[0] = 2; }
    void on_alarm(int) override { game().create<Notice>(0, 0); }
};

void test_rooms(Game& g) {
    RoomDef a;
    a.name = "sim_start";
    a.instances = {{&kind_of<TapCounter>(), 0, 0}, {&kind_of<Spawner>(), 0, 0}};
    a.setup = [](Game& game) { game.global()["title"] = "Belum Di rilis"; };
    g.add_room(std::move(a));
    RoomDef b;
    b.name = "sim_end";
    g.add_room(std::move(b));
}

Services no_services(const sim::Options&) { return {}; }

struct SimRun {
    int status;
    std::string out, err;
};
SimRun run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int st = sim::run(in, out, err, {}, no_services, test_rooms);
    return {st, out.str(), err.str()};
}

TEST(Sim, RunsAScriptOverATestRoom) {
    SimRun r = run(
        "# a comment line\n"
        "frames 3\n"
        "tap 100 120   # press, one frame, release, one frame\n"
        "print presses press_y title missing\n"
        "state\n"
        "key back\n"
        "until room sim_end max 5\n"
        "state\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 room sim_start\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 notice sim_notice\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("presses=1\npress_y=120\ntitle=\"Belum Di rilis\"\nmissing=unset\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("state frame=5 room=sim_start view=0,0 alpha=1 volume=1 "
                         "kinds=sim_notice:1,sim_spawner:1,sim_tap_counter:1 sounds=-\n"),
              std::string::npos)
        << r.out;
    // The key is pressed in frame 6 and released in frame 7, whose end changes the room.
    EXPECT_NE(r.out.find("7 room sim_end\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state frame=7 room=sim_end view=0,0 alpha=1 volume=1 kinds=- sounds=-"), std::string::npos)
        << r.out;
}

TEST(Sim, BadScriptsStopWithTheLineNumber) {
    struct Case {
        std::string script, message;
    } cases[] = {
        {"frames 2\njump 3\n", "line 2: unknown command 'jump'"},
        {"frames x\n", "line 1: not a whole number: 'x'"},
        {"\n\ntap 10\n", "line 3: usage: tap X Y"},
        {"key space\n", "line 1: unknown key 'space'"},
        {"until room\n", "line 1: usage: until room NAME [max N]"},
    };
    for (const auto& c : cases) {
        SimRun r = run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Sim, UntilFailsClearlyWhenTheRoomNeverComes) {
    SimRun r = run("until room sim_end max 10\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("room sim_end not reached after 10 frames (still in sim_start)"), std::string::npos) << r.err;
}

} // namespace
