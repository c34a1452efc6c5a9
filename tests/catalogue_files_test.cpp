// The catalogue's placeholder and template files, the unlock-failure
// notice's delay, and the info text.
#include "catalogue/obj_buat_ini.h"
#include "catalogue/obj_info_online.h"
#include "catalogue/write_lagu.h"
#include "catalogue_support.h"
#include "platform/fonts.h"
#include "shell/notice.h"
#include "shell/shared_values.h"

using namespace catalogue_test;

namespace {

// Places catalogue objects in a game over a temporary storage folder and checks what they leave
// behind: files, log lines, instances and drawn text. Each test builds its own CatalogueGame, so
// nothing carries over from one to the next. Files a test supplies are written before the object
// exists, so that the object meets them from its first step. The results are then read back
// through Storage, the game's log or its draw list, after stepping whole frames where time
// matters.
TEST(CataloguePlaceholder, AMissingTitleFileIsWrittenWithTheReleaseMarkerEverywhere) {
    CatalogueGame g;
    g.start({{&kind_of<catalogue::ObjBuatIni>(), 0, 0, {}}});
    ASSERT_TRUE(g.exists("global judul.ini"));
    Storage& s = g.storage();
    Ini ini(s, "global judul.ini");
    for (int n = 1; n <= 300; ++n)
        EXPECT_EQ(ini.read_string("global", "global.judul" + std::to_string(n), "missing"), "Belum Di rilis") << n;
    EXPECT_FALSE(ini.has("global", "global.judul301"));
    std::string text = read_file(g.file("global judul.ini"));
    // The "=" in the search text keeps "global.judul1" from matching "global.judul10" or
    // "global.judul100".
    EXPECT_LT(text.find("global.judul1="), text.find("global.judul2="));  // ascending
    EXPECT_LT(text.find("global.judul299="), text.find("global.judul300="));
}

TEST(CataloguePlaceholder, AnExistingTitleFileIsLeftAsItIs) {
    // A partial file, text that is no INI and an empty file: being there is enough to keep a file,
    // whatever it holds. Comparing the whole body also catches keys being filled in.
    for (std::string body : {ini_text({{"global.judul1", "A - B"}, {"global.judul10", "C - D"}}), std::string("no ini"),
                             std::string()}) {
        CatalogueGame g;
        write_file(g.file("global judul.ini"), body);
        g.start({{&kind_of<catalogue::ObjBuatIni>(), 0, 0, {}}});
        EXPECT_EQ(read_file(g.file("global judul.ini")), body);
    }
}

// The video unlock arms alarm 0 when a rewarded video closes unwatched.
TEST(CataloguePlaceholder, TheUnlockFailureNoticeFollows30FramesAfterTheLastArming) {
    CatalogueGame g;
    g.start({{&kind_of<catalogue::ObjBuatIni>(), 0, 0, {}}});
    auto* o = g.game->find<catalogue::ObjBuatIni>();
    auto notices = [&] { return g.count_prefix("notice obj_gagal_video"); };
    o->alarm[0] = 30;
    g.frames(20);
    o->alarm[0] = 30;  // a second closing starts the 30 frames anew
    // 20 frames of the first count had gone when the alarm was set again. At frame 49 that count
    // would have ended long ago, so zero notices show that it was replaced; frame 50 completes the
    // second count and brings the one notice.
    g.frames(29);
    EXPECT_EQ(notices(), 0);
    EXPECT_FALSE(g.game->exists<shell::ObjGagalVideo>());
    g.frames(1);
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(g.game->exists<shell::ObjGagalVideo>());
    // Twice the delay passes without a new arming, so the notice must not repeat.
    g.frames(60);
    EXPECT_EQ(notices(), 1);
}

TEST(CatalogueTemplates, WriteLaguWritesFourFilesAndOverwritesAudioLinksOneTo100) {
    CatalogueGame g;
    std::vector<std::pair<std::string, std::string>> links;
    // Each link carries its own number, so entries 1 to 100 can be seen replaced and entries above
    // 100 kept.
    for (int n = 1; n <= 300; ++n) links.emplace_back("global.link" + std::to_string(n), "http://x/" + std::to_string(n));
    write_file(g.file("global link.ini"), ini_text(links));
    g.start({});
    g.game->create<catalogue::WriteLagu>(0, 0);

    struct Case {
        const char* file;
        const char* section;
        const char* prefix;
        const char* value;
    } cases[] = {
        {"read judul.ini", "judul", "judul", "kamu"},
        {"read link.ini", "link", "link", "link"},
        {"read lirik.ini", "lirik", "lirik", "lirik"},
        {"global link.ini", "global", "global.link", "link"},
    };
    Storage& s = g.storage();
    for (const Case& c : cases) {
        Ini ini(s, c.file);
        for (int n = 1; n <= 100; ++n)
            EXPECT_EQ(ini.read_string(c.section, c.prefix + std::to_string(n), "missing"), c.value) << c.file << " " << n;
        EXPECT_FALSE(ini.has(c.section, std::string(c.prefix) + "0")) << c.file;
    }
    Ini live(s, "global link.ini");
    EXPECT_EQ(live.read_string("global", "global.link101", ""), "http://x/101");
    EXPECT_EQ(live.read_string("global", "global.link300", ""), "http://x/300");
    EXPECT_FALSE(Ini(s, "read judul.ini").has("judul", "judul101"));
}

// The info text: white, font4, a block centred on the room's middle.
TEST(CatalogueInfoText, IsDrawnCentredOnTheRoom20UnitsBetweenLines) {
    CatalogueGame g;
    g.start({{&kind_of<catalogue::ObjInfoOnline>(), 0, 0, {}}});
    struct Case {
        const char* name;
        std::string info;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"three lines", "Baris satu#Baris dua#Tiga", {"Baris satu", "Baris dua", "Tiga"}},
        {"one line", "Hanya satu", {"Hanya satu"}},
        // The sample catalogue's own info: each line far wider than 300
        // units and within the 845 of the wrap, so neither breaks.
        {"the sample's info, each line within the 845 wrap",
         "Katalog contoh, disajikan dari komputer ini#Dua belas lagu baru, selamat mendengarkan",
         {"Katalog contoh, disajikan dari komputer ini", "Dua belas lagu baru, selamat mendengarkan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.global().set(shared::info, c.info);
        // The same instance serves all the cases, so one frame must be enough for it to show the
        // new text.
        g.frames(1);
        std::vector<DrawItem> texts;
        for (const DrawItem& it : g.game->draw_list().items)
            if (it.kind == DrawItem::Kind::Text) texts.push_back(it);
        ASSERT_EQ(texts.size(), c.lines.size());
        // Half of the block's height lies above the room's middle. Three lines make 60 units, so
        // they stand at -30, -10 and +10 from the middle; a single line stands at -10.
        const double n = static_cast<double>(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.lines[i]);
            EXPECT_EQ(texts[i].font, 4);
            EXPECT_EQ(texts[i].colour, kWhite);
            // x is a line's left edge, so half the line's width is added before comparing with the
            // middle.
            EXPECT_NEAR(texts[i].x + Fonts::shared().width(4, texts[i].text) / 2, g.game->room_width() / 2, 0.5);
            EXPECT_NEAR(texts[i].y, g.game->room_height() / 2 - n * 20 / 2 + 20 * static_cast<double>(i), 0.5);
        }
    }
    // The alignment goes back to left and top; colour and font stay.
    EXPECT_EQ(g.game->draw_state().halign, HAlign::Left);
    EXPECT_EQ(g.game->draw_state().valign, VAlign::Top);
    EXPECT_EQ(g.game->draw_state().font, 4);
}

} // namespace
