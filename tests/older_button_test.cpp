// The older song buttons, placed in a test room: the choice and its flag
// groups, the wait notice while a download runs, and tmb_tasmol, which
// never acts.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/older.h"
#include "content/songs.h"
#include "older_songs/older_art.h"
#include "older_songs/older_song_button.h"
#include "player_fixture.h"
#include "shell/notice.h"
#include "shell/obj_glbal.h"

using namespace player_test;
using namespace lirik::older_songs;

namespace {

// The groups as the buttons' tables give them, own flag marked by '+'.
const std::vector<std::string> kNine = {"kupinangkau",     "butirandebu",    "dadali",   "separuhaku",
                                        "terciptauntukku", "cobalahmengerti", "cintadalamhati", "mainhati",
                                        "nenekkupahlawanku"};

std::vector<std::string> with_own(std::vector<std::string> flags, const std::string& own) {
    for (std::string& f : flags)
        if (f == own) f = "+" + f;
    return flags;
}

TEST(OlderButtonTable, EachButtonsFlagsInTheirOrder) {
    std::vector<std::string> tasmol = kNine;
    tasmol.insert(tasmol.end(), {"gigiya", "kesempurnaan", "menutupmata"});
    const std::map<std::string, std::vector<std::string>> want = {
        {"tmbl_tercipta_untukku", with_own(kNine, "terciptauntukku")},
        {"tmbl_kupinang_kau", with_own(kNine, "kupinangkau")},
        {"tmb_nelbur", {"adaband", "tevrin", "kumbro", "hargai", "katakan", "pemilik", "pergi", "casandra", "wunel",
                        "holbet", "jovrak", "last", "skorin", "pradun", "samson", "seventeen", "trobel", "+nelbur"}},
        {"tmb_nenekku_pahlawanku", with_own(kNine, "nenekkupahlawanku")},
        {"tmb_tasmol", with_own(tasmol, "kesempurnaan")},
    };
    const auto& defs = older_button_defs();
    ASSERT_EQ(defs.size(), 5u);
    const char* order[] = {"tmbl_tercipta_untukku", "tmbl_kupinang_kau", "tmb_nelbur", "tmb_nenekku_pahlawanku", "tmb_tasmol"};
    for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_STREQ(defs[i].name, order[i]);
        std::vector<std::string> got;
        for (std::string_view f : defs[i].flags) got.push_back((f == defs[i].own_flag ? "+" : "") + std::string(f));
        EXPECT_EQ(got, want.at(defs[i].name)) << defs[i].name;
        EXPECT_EQ(defs[i].disabled, i == 4);
    }
}

// Every flag a button writes is one that the defaults object resets, so a
// mistyped name would show here rather than as a flag nothing reads.
TEST(OlderButtonTable, WritesOnlySongFlagsThatTheDefaultsKnow) {
    std::set<std::string_view> known;
    for (const content::Song& s : content::songs()) known.insert(s.flag);
    for (const char* f : shell::ObjGlbal::kOlderSongFlags) known.insert(f);
    for (const OlderButtonDef& d : older_button_defs())
        for (std::string_view f : d.flags) EXPECT_EQ(known.count(f), 1u) << d.name << ": " << f;
    for (const content::OlderLyric& l : content::older_lyrics()) EXPECT_EQ(known.count(l.flag), 1u) << l.flag;
}

// A room with one button at (100, 200); every song flag starts at a mark
// that neither true nor false has, so each write shows.
class OlderButtons : public SongRoom {
protected:
    static constexpr double kX = 100, kY = 200;
    static inline const Value kUntouched{7};

    void place(std::string_view name, double busy, double permission) {
        const Kind* kind = older_button_kind(name);
        ASSERT_NE(kind, nullptr) << name;
        start({{kind, kX, kY, {}}}, [&](SharedState& g) {
            for (const std::string& f : all_flags()) g[f] = kUntouched;
            g["bisadownload99"] = busy;
            g["mousebisa1"] = permission;
        });
        button = game->find(*kind);
    }
    // No menu scroller stands here, so the tap permission stays as set.
    void release_over() { input->tap(kX + 20, kY + 20); }
    static std::vector<std::string> all_flags() {
        std::set<std::string> out;
        for (const content::Song& s : content::songs()) out.insert(std::string(s.flag));
        for (const char* f : shell::ObjGlbal::kOlderSongFlags) out.insert(f);
        return {out.begin(), out.end()};
    }
    bool notice() { return game->exists<shell::ObjSedangDownload1>(); }
    Instance* button = nullptr;
};

struct Release {
    double busy, permission;
    bool notice, chooses;
};
void PrintTo(const Release& r, std::ostream* os) { *os << "busy " << r.busy << ", permission " << r.permission; }

const Release kReleases[] = {
    {0, 100, false, true},  // a tap
    {0, 0, false, true},    // a drag that ends over it
    {0, 10, false, true},   // the unlock dialog open
    {1, 100, true, false},  // a tap during a download: the wait notice
    {1, 0, false, false},   // a drag during a download
    {1, 10, false, false},
};

class OlderButtonRelease : public OlderButtons, public ::testing::WithParamInterface<std::tuple<size_t, Release>> {};

TEST_P(OlderButtonRelease, ChoosesOrRaisesTheWaitNoticeOrDoesNothing) {
    const OlderButtonDef& def = older_button_defs().at(std::get<0>(GetParam()));
    const Release r = std::get<1>(GetParam());
    place(def.name, r.busy, r.permission);
    release_over();
    const bool acts = !def.disabled;
    EXPECT_EQ(notice(), acts && r.notice);
    std::set<std::string_view> written(def.flags.begin(), def.flags.end());
    for (const std::string& f : all_flags()) {
        Value want = kUntouched;
        if (acts && r.chooses && written.count(f)) want = Value(f == def.own_flag);
        EXPECT_EQ(global().get(f), want) << def.name << ": " << f;
    }
    frame();  // a room change takes effect at the end of its frame
    EXPECT_EQ(room(), acts && r.chooses ? "room_load_ads" : "room3");
}

INSTANTIATE_TEST_SUITE_P(OlderAllButtons, OlderButtonRelease,
                         ::testing::Combine(::testing::Range<size_t>(0, 5), ::testing::ValuesIn(kReleases)),
                         [](const auto& info) {
                             const Release& r = std::get<1>(info.param);
                             return std::string(older_button_defs()[std::get<0>(info.param)].name) + "_busy" +
                                    std::to_string(int(r.busy)) + "_permission" + std::to_string(int(r.permission));
                         });

TEST_F(OlderButtons, OneWaitNoticeAtATime) {
    place("tmbl_kupinang_kau", 1, 100);
    release_over();
    ASSERT_TRUE(notice());
    release_over();
    EXPECT_EQ(game->count(shell::notice_kind(shell::NoticeId::SedangDownload1)), 1);
    EXPECT_EQ(global().get("kupinangkau"), kUntouched);
}

TEST_F(OlderButtons, EachStandsTwoUnitsAboveWhereItWasPlaced) {
    for (const OlderButtonDef& d : older_button_defs()) {
        place(d.name, 0, 0);
        EXPECT_DOUBLE_EQ(button->x, kX) << d.name;
        EXPECT_DOUBLE_EQ(button->y, kY - 2) << d.name;
    }
}

TEST_F(OlderButtons, TasmolIsDisabledForGoodAndShowsSprite9FromItsFirstStep) {
    place("tmb_tasmol", 0, 100);
    auto* tasmol = static_cast<OlderSongButton*>(button);
    EXPECT_EQ(tasmol->a, 1);
    frame();
    EXPECT_EQ(tasmol->sprite_index, art::sprite9());
    EXPECT_EQ(tasmol->image_index, 0);
    for (int i = 0; i < 3; ++i) release_over();
    EXPECT_EQ(tasmol->a, 1);
    EXPECT_EQ(global().get("kesempurnaan"), kUntouched) << "nothing sets it true";
    EXPECT_EQ(room(), "room3");
}

TEST_F(OlderButtons, TheActiveOnesShowTheirOwnCard) {
    place("tmb_nelbur", 0, 0);
    frames(2);
    EXPECT_EQ(button->sprite_index, art::older_button());
}

} // namespace
