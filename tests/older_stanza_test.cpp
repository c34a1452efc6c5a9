// The stanza objects, placed in a test room with the song clock set by
// hand, and the second-mark movers of two of them, with the second counter
// counted by the player's obj_pause as in the song room.
#include <string>
#include <vector>

#include "content/older.h"
#include "older_songs/stanza_object.h"
#include "platform/fonts.h"
#include "player/lyric_object.h"
#include "player/obj_pause.h"
#include "player_fixture.h"

using namespace player_test;
using namespace lirik::older_songs;

namespace {

// A test calls place first, which sets self. Then shown_at sets the clock, runs one frame through
// drawn_at, and looks up the drawn text in the song that self holds. Each query therefore costs a
// frame.
class Stanzas : public SongRoom {
protected:
    static constexpr double kX = 100, kY = 40;

    // The stanza object goes first in the list, ahead of the extra placements. Tests call this
    // repeatedly in loops, so self is looked up again each time and a pointer kept from an earlier
    // call must not be used.
    void place(std::string_view object, std::vector<Placement> more = {}, const std::function<void(SharedState&)>& before = {}) {
        std::vector<Placement> p = {{stanza_kind(object), kX, kY, {}}};
        p.insert(p.end(), more.begin(), more.end());
        start(p, before);
        self = static_cast<StanzaObject*>(game->find(*stanza_kind(object)));
    }
    // The text lines the object drew in a frame whose draws see this song clock.
    std::vector<DrawItem> drawn_at(double clock) {
        // The clock is set before the frame because the draws of that same frame must read it.
        global()["waktu"] = clock;
        frame();
        std::vector<DrawItem> out;
        for (const DrawItem& it : game->draw_list().items)
            if (it.kind == DrawItem::Kind::Text && !it.screen) out.push_back(it);
        return out;
    }
    // Which stanza (from 1) shows at this clock; 0 for none.
    int shown_at(double clock) {
        std::vector<DrawItem> lines = drawn_at(clock);
        if (lines.empty()) return 0;
        std::string text;
        // The list keeps a stanza as one string with # between its lines, so the drawn lines are
        // joined the same way before comparing.
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? "#" : "") + lines[i].text;
        const auto& stanzas = self->song().stanzas;
        // The first match wins, so two stanzas of one song with equal text would both be reported
        // under the lower number.
        for (size_t i = 0; i < stanzas.size(); ++i)
            if (stanzas[i].text == text) return static_cast<int>(i) + 1;
        ADD_FAILURE() << "drew no stanza of the list: " << text;
        return -1;
    }
    StanzaObject* self = nullptr;
};

TEST_F(Stanzas, KesempurnaanCintaShowsItsStanzasInTheWorkedOrder) {
    place("kesempurnaan_cinta");
    std::vector<int> order;
    int last = 0;
    // Quarter-second samples from 0 to 200, both included, make 801 frames.
    for (int q = 0; q <= 200 * 4; ++q) {
        int now = shown_at(q / 4.0);
        // A blank sets last to 0, so a stanza that returns after a gap is counted again, while one
        // that stays on screen is counted once.
        if (now != 0 && now != last) order.push_back(now);
        last = now;
    }
    // The pair 3, 3 is stanza three on either side of its short blank, which the samples at 164,
    // 164.25 and 164.5 all hit.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 5, 3, 3, 4}));
}

TEST_F(Stanzas, KesempurnaanCintasBoundsAndItsBlankInsideStanzaThree) {
    place("kesempurnaan_cinta");
    struct Case {
        double clock;
        int stanza;
    };
    // Windows are open at both ends: 15 and 193 show nothing, while 192.99 still shows stanza 4.
    // The blank inside stanza three includes both of its bounds, 164 and 164.5.
    const Case cases[] = {{0, 0},       {15, 0},       {15.5, 1},     {28.5, 0}, {150, 0},
                          {193, 0},     {192.99, 4},   {163.99, 3},   {164, 0},  {164.25, 0},
                          {164.5, 0},   {164.51, 3},   {121.5, 0},    {121.6, 5}};
    for (const Case& c : cases) EXPECT_EQ(shown_at(c.clock), c.stanza) << "at " << c.clock;
}

TEST_F(Stanzas, KupinangKausTouchingWindowsItsThreeWindowStanzaAndItsEnd) {
    place("kupinang_kau");
    struct Case {
        double clock;
        int stanza;
    };
    // Where two windows touch, the shared bound belongs to neither: 31.99 shows stanza 1, 32 shows
    // nothing and 32.01 shows stanza 2.
    const Case cases[] = {{0, 0},     {21, 0},   {21.01, 1}, {31.99, 1}, {32, 0},     {32.01, 2},  {89.99, 8},
                          {90, 0},    {90.01, 9}, {66, 5},   {150, 5},   {183, 5},    {75, 6},     {215, 0},
                          {214.99, 13}, {250, 0}};
    for (const Case& c : cases) EXPECT_EQ(shown_at(c.clock), c.stanza) << "at " << c.clock;
    // The fifth stanza in each of its windows and in none of the gaps.
    for (double t = 0; t <= 230; t += 0.5) {
        // Steps of 0.5 are exact in binary, so t lands exactly on bounds such as 147.5 and the
        // strict comparisons expect nothing there.
        bool inside = (t > 62 && t < 70) || (t > 147.5 && t < 156) || (t > 179 && t < 186.5);
        EXPECT_EQ(shown_at(t) == 5, inside) << "at " << t;
    }
}

TEST_F(Stanzas, LongGapsShowNothing) {
    for (auto [object, from, to] : {std::tuple{"tercipta_untukku", 103.0, 135.0}, std::tuple{"nelbur_lelakimu", 161.0, 179.0}}) {
        place(object);
        for (double t = from; t <= to; t += 0.5) EXPECT_EQ(shown_at(t), 0) << object << " at " << t;
    }
}

// Every stanza of every member shows at the middle of each of its windows.
TEST_F(Stanzas, EachStanzaShowsInsideEachOfItsWindows) {
    for (const content::StanzaSong& s : content::stanza_songs()) {
        place(s.object);
        // The midpoint avoids the open bounds. The check needs windows of different stanzas not to
        // overlap there, and texts that differ within a song, because shown_at goes by text.
        for (size_t i = 0; i < s.stanzas.size(); ++i)
            for (const content::StanzaWindow& w : s.stanzas[i].windows)
                EXPECT_EQ(shown_at((w.low + w.high) / 2), static_cast<int>(i) + 1) << s.object;
    }
}

TEST_F(Stanzas, TheStanzaIsCentredOnTheRoomsMiddleWhereverTheInstanceStands) {
    place("kesempurnaan_cinta");
    // The position is changed directly, so a stanza drawn relative to its instance would land 5000
    // units too low and fail the checks below.
    self->y += 5000;  // as a mover might carry it
    std::vector<DrawItem> lines = drawn_at(20);  // stanza 1: two lines
    ASSERT_EQ(lines.size(), 2u);
    const double mid_x = game->room_width() / 2, mid_y = game->room_height() / 2;
    EXPECT_DOUBLE_EQ(lines[1].y - lines[0].y, 40) << "40 units between a stanza's lines";
    // Two lines of 40 units each: the 80-unit block centred on the middle.
    EXPECT_NEAR(lines[0].y, mid_y - 40, 1) << "the pair centred on the middle";
    EXPECT_NEAR(lines[1].y, mid_y, 1);
    for (const DrawItem& l : lines) {
        // The drawn x is the left edge of the line, so half its width in the lyric font is added
        // to reach its centre.
        EXPECT_NEAR(l.x + Fonts::shared().width(player::kLyricFont, l.text) / 2, mid_x, 0.5);
        EXPECT_EQ(l.colour, kWhite);
    }
    // White, centred both ways and font0 stay in force.
    EXPECT_EQ(game->draw_state().halign, HAlign::Centre);
    EXPECT_EQ(game->draw_state().valign, VAlign::Middle);
    EXPECT_EQ(game->draw_state().font, player::kLyricFont);
}

TEST_F(Stanzas, ItsSoundPlaysOnceAndTheSongClockDoesNotFollowIt) {
    for (const content::StanzaSong& s : content::stanza_songs()) {
        place(s.object);
        ASSERT_EQ(audio->plays.size(), 1u) << s.object;
        EXPECT_EQ(audio->names[static_cast<size_t>(audio->plays[0].sound)], s.sound);
        EXPECT_EQ(audio->plays[0].priority, s.priority);
        EXPECT_FALSE(audio->plays[0].loop);
        EXPECT_EQ(global().get("kecepatanlagu").real(), 0) << "no handle handed on";
        // A clock that stays at 0: the sound plays and no stanza ever shows.
        for (int i = 0; i < 60; ++i) EXPECT_EQ(shown_at(0), 0);
        // Each shown_at call above ran a frame, so this count also covers 60 frames of possible
        // repeats.
        EXPECT_EQ(audio->plays.size(), 1u);
    }
}

// --- the second-mark movers

class Movers : public Stanzas {
protected:
    // The stanza object with these flags true, and obj_pause counting seconds from 0.
    void place_mover(std::string_view object, std::vector<std::string> flags) {
        place(object, {{&kind_of<player::ObjPause>(), 0, 0, {}}}, [&](SharedState& g) {
            for (const std::string& f : flags) g[f] = true;
        });
    }
    double gerak() { return global().get("gerak").real(); }
    // A mover carries its stanza down 250 units a step.
    int steps() const { return static_cast<int>((self->y - kY) / 250); }
    // Runs frames until the counter reaches `second`, noting each move with its second.
    void run_to(int second) {
        // The limit allows 30 frames a second plus ten seconds of slack, so a run from frame 0 to
        // second 46 may take 30 * 56 = 1680 frames. A counter that stands still then fails the
        // test instead of looping forever.
        const long cap = game->frame() + 30L * (second + 10);
        while (gerak() < second) {
            ASSERT_LT(game->frame(), cap) << "the counter stopped at " << gerak();
            const int before = steps();
            frame();
            // One entry is added per step, so two moves in a single frame would show as the same
            // second twice.
            for (int i = before; i < steps(); ++i) moved_at.push_back(static_cast<int>(gerak()));
        }
    }
    // The list grows over successive run_to calls and place_mover does not clear it, so a test
    // that places several objects compares steps instead.
    std::vector<int> moved_at;
};

TEST_F(Movers, CobalahMengertiMovesAtEachOfItsNineMarksOnce) {
    place_mover("kupinang_kau", {"cobalahmengerti"});
    run_to(46);
    EXPECT_EQ(steps(), 1) << "in the first frame of second 46";
    // run_to already ran the first frame of second 46, so 29 more make up the 30 frames for which
    // the counter holds that value.
    frames(29);
    EXPECT_EQ(steps(), 1) << "the counter holds 46 for 30 frames: one move";
    run_to(400);
    EXPECT_EQ(moved_at, (std::vector<int>{46, 59, 67, 77, 115, 121, 136, 145, 149}));
    // Nine moves from 40 end at 40 + 2250 = 2290.
    EXPECT_DOUBLE_EQ(self->y, kY + 9 * 250);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(self->mover().latch(k), 1) << k;
}

TEST_F(Movers, NoListedFlagTrueOrOnlyFlagsWithoutATableNeverMove) {
    for (const auto& flags : {std::vector<std::string>{}, std::vector<std::string>{"trobel", "seventeen", "kupinangkau"}}) {
        place_mover("kupinang_kau", flags);
        run_to(400);
        EXPECT_EQ(steps(), 0);
    }
    place_mover("tercipta_untukku", {"terciptauntukku", "menutupmata", "brovat1"});
    run_to(400);
    EXPECT_EQ(steps(), 0);
}

TEST_F(Movers, NoCatchingUpForMarksAlreadyPassed) {
    // Created at second 100: 46 to 77 have gone by and never fire.
    place_mover("kupinang_kau", {"cobalahmengerti"});
    // The counter jumps from its start to 100 without ever reading 46, 59, 67 or 77. Their latches
    // 1 to 4 stay 0, and the first move comes from position 5, at 115.
    global()["gerak"] = 100;
    run_to(400);
    EXPECT_EQ(moved_at, (std::vector<int>{115, 121, 136, 145, 149}));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(self->mover().latch(k), 0) << k;
}

TEST_F(Movers, AFlagThatBecomesTrueBetweenMarksMovesOnlyAtThoseAhead) {
    place_mover("kupinang_kau", {});
    run_to(120);
    // The flag turns true at second 120, after the fifth mark (115) and just before the sixth
    // (121).
    global()["cobalahmengerti"] = true;
    run_to(400);
    EXPECT_EQ(moved_at, (std::vector<int>{121, 136, 145, 149}));
}

TEST_F(Movers, TwoTablesWithTheSameMarksMoveAsOne) {
    place_mover("kupinang_kau", {"cobalahmengerti", "gigiya"});
    run_to(400);
    // Both tables share one latch per position. If each moved the object on its own, every second
    // would appear twice here.
    EXPECT_EQ(moved_at, (std::vector<int>{46, 59, 67, 77, 115, 121, 136, 145, 149}));
}

TEST_F(Movers, HolbetAndJovrakTogetherMoveOncePerPosition) {
    place_mover("kupinang_kau", {"holbet", "jovrak"});
    run_to(400);
    // Position k moves once, at whichever table's k-th mark comes first, so the total is the
    // number of positions and not the sum of both tables' marks.
    EXPECT_EQ(steps(), 17) << "the longer table's length, not 33";
    ASSERT_FALSE(moved_at.empty());
    EXPECT_EQ(moved_at.front(), 37) << "position 1 at jovrak's first mark";
    EXPECT_EQ(std::count(moved_at.begin(), moved_at.end(), 42), 0) << "holbet's first mark finds latch 1 set";
}

TEST_F(Movers, AdabandAndMainhatiTogetherTakePositionOneAtTwelve) {
    place_mover("tercipta_untukku", {"adaband", "mainhati"});
    run_to(12);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(self->mover().latch(1), 1);
    run_to(36);
    const int before = steps();
    // Running from 36 to 38 covers every frame of second 37 and the first frame of 38, so a move
    // in any of them would change the count.
    run_to(38);
    // adaband's first mark (37) finds position 1 set; mainhati has no mark at 37.
    const auto& mainhati = content::second_mark_tables("tercipta_untukku")[1];
    // The table was taken by its index, so its flag is checked before its marks are relied on.
    ASSERT_EQ(mainhati.flag, "mainhati");
    ASSERT_EQ(std::count(mainhati.marks.begin(), mainhati.marks.end(), 37), 0);
    EXPECT_EQ(steps(), before);
}

TEST_F(Movers, APauseHoldsTheCounterAndAMarkStillMovesOnce) {
    place_mover("kupinang_kau", {"cobalahmengerti"});
    run_to(46);
    global()["jalan"] = true;  // paused: the counter stands at 46
    // The counter equals the mark in all 200 frames, so only the latch keeps the object from
    // moving again.
    frames(200);
    EXPECT_EQ(gerak(), 46);
    EXPECT_EQ(steps(), 1);
}

TEST_F(Movers, TheMoveLeavesTheStanzaWhereItShows) {
    place_mover("kupinang_kau", {"cobalahmengerti"});
    global()["waktu"] = 25;
    frame();
    std::vector<DrawItem> before = drawn_at(25);
    // Stopping at 47 puts the whole of second 46 behind, so its single move has carried the
    // instance from y 40 to 290 before the second drawing.
    run_to(47);
    ASSERT_EQ(steps(), 1);
    std::vector<DrawItem> after = drawn_at(25);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_DOUBLE_EQ(before[i].x, after[i].x);
        EXPECT_DOUBLE_EQ(before[i].y, after[i].y);
    }
}

// The mover is built from the tables alone, without a room. A song that has no tables gets no
// positions.
TEST(MoverLatches, OnePerPositionOfTheLongestTable) {
    EXPECT_EQ(SecondMarkMover(content::second_mark_tables("kupinang_kau")).positions(), 17);
    EXPECT_EQ(SecondMarkMover(content::second_mark_tables("tercipta_untukku")).positions(), 23);
    EXPECT_EQ(SecondMarkMover(content::second_mark_tables("kesempurnaan_cinta")).positions(), 0);
}

} // namespace
