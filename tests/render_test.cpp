#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/draw_list.h"
#include "platform/fonts.h"
#include "platform/game.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/shot.h"
#include "platform/sprite.h"
#include "platform/text_layout.h"

using namespace lirik;
namespace fs = std::filesystem;

namespace {

// Plain ints rather than bytes, so channels can be summed and compared without wrapping.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A rendered image read back from its PNG.
class Image {
public:
    // A failed load leaves surface_ null, which ok() reports. The picture is converted to RGBA32
    // whatever format the PNG had, so at() can rely on four bytes per pixel in the order red,
    // green, blue, alpha; the loaded original is freed here.
    explicit Image(const fs::path& png) {
        SDL_Surface* s = IMG_Load(png.string().c_str());
        if (!s) return;
        surface_.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(s);
    }
    bool ok() const { return surface_ != nullptr; }
    // Like h() and at(), this dereferences the surface, so it must only be called when ok() is
    // true.
    int w() const { return surface_->w; }
    int h() const { return surface_->h; }
    // Coordinates are not checked and must lie inside the image. Rows are stepped by pitch, not by
    // width times four, because SDL may pad them.
    Rgb at(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Columns [first, last] in which any pixel of the rows [y0, y1) is brighter than the threshold; -1 if none.
    std::pair<int, int> ink_columns(int y0, int y1, int threshold = 60) const {
        // Scans column by column from the left: the first column with a bright pixel sets first,
        // and each later one moves last. One bright pixel is enough, so the break leaves just the
        // current column.
        int first = -1, last = -1;
        for (int x = 0; x < w(); ++x)
            for (int y = y0; y < y1; ++y) {
                Rgb c = at(x, y);
                if (std::max({c.r, c.g, c.b}) > threshold) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        return {first, last};
    }

private:
    // Lets unique_ptr release the surface with SDL's own function instead of delete.
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

// Takes screen before alpha, the reverse of DrawItem::rect, so that tests can leave out the alpha.
DrawItem rect(double x, double y, double w, double h, Colour c, bool screen = false, double alpha = 1) {
    return DrawItem::rect(x, y, w, h, c, alpha, screen);
}

DrawItem text(double x, double y, std::string s, int font = 0, Colour c = kWhite, double alpha = 1) {
    return DrawItem::line(x, y, std::move(s), font, c, alpha);
}

// A 10 by 10 sprite with its origin in the middle: frame 0 red, frame 1 green, frame 2 opaque white.
int test_sprite() {
    // Being static, the sprite is registered on the first call only and later calls reuse its id.
    // The callback fills the 100 pixels of one frame with a single colour, written as alpha, red,
    // green, blue from the high byte down.
    static int id = Sprites::add({"render_test_square", 10, 10, 5, 5, 3, [](uint32_t* p, int f) {
                                      const uint32_t c[] = {0xffff0000u, 0xff00ff00u, 0xffffffffu};
                                      std::fill(p, p + 100, c[f]);
                                  }});
    return id;
}

// x and y say where the origin lands, not the corner: at 200, 200 and scale 1 the square covers
// pixels 195 to 204.
DrawItem sprite(double x, double y, int frame, double xs = 1, double ys = 1, double alpha = 1) {
    return DrawItem::sprite(test_sprite(), frame, x, y, xs, ys, alpha);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("lirik_render_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The counter gives each picture a new name, so a test can hold several at once. A failed
    // write is recorded but does not stop the test; the returned image is then not ok.
    Image shot(const DrawList& list, int w = 850, int h = 500) {
        fs::path png = dir_ / ("shot" + std::to_string(n_++) + ".png");
        EXPECT_TRUE(write_shot(list, png, w, h));
        return Image(png);
    }

    fs::path dir_;
    int n_ = 0;
};

// The tolerance applies to each channel separately, which leaves room for rounding in blending and
// scaling.
void expect_near(Rgb got, Rgb want, int tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

constexpr Rgb kBlackPx{0, 0, 0};
// The same colour as kBgPx, in the type the draw list takes. The two must be changed together or
// background checks fail.
constexpr Colour kBg{10, 20, 30};
constexpr Rgb kBgPx{10, 20, 30};

} // namespace

// Where room and screen items land, through the view and the letterbox.
TEST_F(RenderTest, PlacesItemsThroughViewAndLetterbox) {
    struct Case {
        const char* name;
        int w, h;
        ViewRect view;
        DrawItem item;
        int px, py;      // a pixel inside the item
        int ox, oy;      // a pixel just outside it
        // Either the room's background or the black of a bar, depending on which side of the GUI's
        // edge the outside pixel lies.
        Rgb outside;
    };
    const Colour red{255, 0, 0};
    // The pixels sit close to the edges, so small shifts show. The moved view puts the item at 400
    // - 300 = 100 and 150 - 50 = 100. The half-size view doubles 10..20 to 20..40, so 39 is inside
    // and 41 outside. A target 1000 wide has bars of (1000 - 850) / 2 = 75. In the clipping case
    // the rectangle would span 25 to 85, but pixel 70 stays black because it is in the bar, while
    // a screen item is drawn there.
    const Case cases[] = {
        {"plain", 850, 500, {}, rect(100, 100, 50, 40, red), 125, 120, 95, 120, kBgPx},
        {"view moved", 850, 500, {300, 50, 850, 500}, rect(400, 150, 50, 40, red), 101, 101, 99, 101, kBgPx},
        {"view zoomed", 850, 500, {0, 0, 425, 250}, rect(10, 10, 10, 10, red), 39, 39, 41, 30, kBgPx},
        {"wide target", 1000, 500, {}, rect(0, 0, 10, 10, red), 75, 5, 74, 5, kBlackPx},
        {"tall target", 850, 1000, {}, rect(0, 0, 10, 10, red), 5, 250, 5, 249, kBlackPx},
        {"double size", 1700, 1000, {}, rect(10, 10, 10, 10, red), 39, 39, 41, 39, kBgPx},
        {"room item clipped to the GUI", 1000, 500, {}, rect(-50, 0, 60, 10, red), 80, 5, 70, 5, kBlackPx},
        {"screen item in the bar", 1000, 500, {}, rect(0, 0, 10, 10, red, true), 5, 5, 15, 5, kBlackPx},
        {"sprite by its origin", 850, 500, {}, sprite(200, 200, 0), 195, 195, 194, 195, kBgPx},
        {"sprite scaled", 850, 500, {}, sprite(200, 200, 0, 2, 3), 191, 186, 189, 200, kBgPx},
        {"sprite mirrored", 850, 500, {}, sprite(200, 200, 0, -1, 1), 204, 204, 205, 200, kBgPx},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.background = kBg;
        list.view = c.view;
        list.items.push_back(c.item);
        Image img = shot(list, c.w, c.h);
        // Stops here if the picture could not be read, since the size and pixel checks below need
        // a surface.
        ASSERT_TRUE(img.ok()) << c.name;
        ASSERT_EQ(img.w(), c.w);
        ASSERT_EQ(img.h(), c.h);
        expect_near(img.at(c.px, c.py), {255, 0, 0}, 2, std::string(c.name) + " inside");
        expect_near(img.at(c.ox, c.oy), c.outside, 2, std::string(c.name) + " outside");
    }
}

TEST_F(RenderTest, LetterboxBarsAreBlackAroundTheBackground) {
    DrawList list;
    list.background = kBg;
    // The bars are (1200 - 850) / 2 = 175 wide, so the GUI covers columns 175 to 1024; both sides
    // of each border are sampled.
    Image wide = shot(list, 1200, 500);  // GUI 850 wide, centred
    expect_near(wide.at(0, 250), kBlackPx, 0, "left bar");
    expect_near(wide.at(174, 250), kBlackPx, 0, "left bar edge");
    expect_near(wide.at(175, 250), kBgPx, 0, "GUI left edge");
    expect_near(wide.at(1024, 250), kBgPx, 0, "GUI right edge");
    expect_near(wide.at(1025, 250), kBlackPx, 0, "right bar");

    Letterbox lb = Letterbox::fit(1200, 500);
    EXPECT_DOUBLE_EQ(lb.scale, 1);
    EXPECT_DOUBLE_EQ(lb.gui_x(175), 0);
    // The width allows a scale of 2 and the height 2.4; the smaller one wins. The scaled GUI is
    // 1000 high, leaving bars of 100, so window y 600 maps to (600 - 100) / 2 = 250.
    Letterbox big = Letterbox::fit(1700, 1200);
    EXPECT_DOUBLE_EQ(big.scale, 2);
    EXPECT_DOUBLE_EQ(big.gui_y(100 + 500), 250);
}

TEST_F(RenderTest, HonoursAlphaAndColour) {
    struct Case {
        const char* name;
        DrawItem item;
        int px, py;
        Rgb want;
        int tol;
    };
    // No background is set, so items blend over black and the expected value is simply 255 times
    // the alpha: about 128 for a half and 64 for a quarter.
    const Case cases[] = {
        {"rect half alpha", rect(0, 0, 100, 100, kWhite, false, 0.5), 50, 50, {128, 128, 128}, 3},
        {"rect zero alpha", rect(0, 0, 100, 100, kWhite, false, 0), 50, 50, {0, 0, 0}, 0},
        {"sprite quarter alpha", sprite(50, 50, 2, 1, 1, 0.25), 50, 50, {64, 64, 64}, 3},
        {"sprite frame by index", sprite(50, 50, 1), 50, 50, {0, 255, 0}, 2},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.items.push_back(c.item);
        Image img = shot(list);
        expect_near(img.at(c.px, c.py), c.want, c.tol, c.name);
    }

    // A tinted sprite: the white frame drawn in blue.
    DrawList tinted;
    // Uses the white frame because the tint multiplies the sprite's colours: white times blue
    // gives pure blue.
    DrawItem s = sprite(50, 50, 2);
    s.colour = {0, 0, 255};
    tinted.items.push_back(s);
    expect_near(shot(tinted).at(50, 50), {0, 0, 255}, 2, "tinted sprite");
}

// Glyphs drawn one by one from the cache must land where SDL_ttf puts them
// when it draws the whole line, and span the width the layout measured.
TEST_F(RenderTest, TextMatchesTheWholeLineRenderAndMeasuredWidth) {
    struct Case {
        int font;
        std::string line;
    };
    // The strings mix fonts, spaces, punctuation and letter pairs, where errors in glyph placement
    // would add up or show at the ends.
    const Case cases[] = {
        {0, "Semua yang kau katakan padaku malam itu, sayang"},  // 47 characters
        {0, "jalan ke rumah - (kau & aku)"},
        {1, "Lagu Lama Terbaik 25"},
        {1, "Jalan Tol Yogya"},  // glyphs that reach left of their pen
        {3, "Mengunduh 47%"},
        {5, "Tunggu sebentar..."},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.items.push_back(text(20, 100, c.line, c.font));
        Image img = shot(list);
        const int lh = static_cast<int>(Fonts::shared().line_height(c.font));
        auto [first, last] = img.ink_columns(100, 100 + lh);
        // Without ink there are no columns to compare, so an empty picture fails here and not in
        // the offsets below.
        ASSERT_GE(first, 0) << c.line;

        SDL_Surface* ref = TTF_RenderUTF8_Blended(Fonts::shared().ttf(c.font), c.line.c_str(), {255, 255, 255, 255});
        ASSERT_NE(ref, nullptr);
        // Converted so that the fourth byte is the alpha. White text on black has a brightness
        // equal to its coverage, so an alpha above 60 here matches the threshold of 60 in
        // ink_columns.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(ref);
        int ref_first = -1, ref_last = -1;
        for (int x = 0; x < rgba->w; ++x)
            for (int y = 0; y < rgba->h; ++y)
                if (static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 60) {
                    if (ref_first < 0) ref_first = x;
                    ref_last = x;
                    break;
                }
        SDL_FreeSurface(rgba);
        // The line was drawn at x = 20, while the reference surface starts at 0, so 20 is taken
        // off before comparing.
        EXPECT_NEAR(first - 20, ref_first, 1) << c.line;
        EXPECT_NEAR(last - 20, ref_last, 1) << c.line;
        EXPECT_LE(last - 20, Fonts::shared().width(c.font, c.line) + 2) << c.line;

        // Nothing above or below the line.
        EXPECT_EQ(img.ink_columns(0, 99).first, -1) << c.line;
        // The bands above and below each leave out one pixel row next to the line, so a soft edge
        // there is not an error.
        EXPECT_EQ(img.ink_columns(101 + lh, 500).first, -1) << c.line;
    }
}

TEST_F(RenderTest, TextTakesColourAlphaAndScale) {
    DrawList list;
    // The three lines are drawn in separate bands, at 10, 100 and 200, so each can be measured
    // without the others.
    list.items.push_back(text(10, 10, "MMMM", 0, {255, 0, 0}));
    list.items.push_back(text(10, 100, "MMMM", 0, kWhite, 0.5));
    DrawItem big = text(10, 200, "MMMM", 0);
    big.xscale = big.yscale = 2;
    list.items.push_back(big);
    Image img = shot(list);

    // Finds the pixel with the largest channel sum in the first 300 columns. This picks the core
    // of a stroke, where the glyph covers the pixel fully and its colour shows without edge
    // blending.
    auto brightest = [&](int y0, int y1) {
        Rgb best;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 300; ++x) {
                Rgb c = img.at(x, y);
                if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
            }
        return best;
    };
    Rgb red = brightest(10, 50);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 10);
    // Fully covered white at half alpha over black gives about 128.
    Rgb half = brightest(100, 140);
    EXPECT_NEAR(half.r, 128, 4);

    const double w = Fonts::shared().width(0, "MMMM");
    auto [f1, l1] = img.ink_columns(10, 50);
    auto [f2, l2] = img.ink_columns(200, 290);
    // Compares the inked widths, not the positions, so the empty space before the first glyph does
    // not matter.
    EXPECT_NEAR(l2 - f2, 2 * (l1 - f1), 3);
    EXPECT_LE(l2 - 10, 2 * w + 2);
}

// In a window twice the unit size a line keeps its unit layout, twice as
// wide, and its glyphs are rasterised at twice the size: their soft edges
// stay one pixel wide while their strokes double, so the share of partly
// covered pixels halves (a stretched unit-size glyph keeps the same share).
TEST_F(RenderTest, TextInALargerWindowIsRasterisedAtItsSize) {
    for (int font : {0, 1, 5}) {
        const std::string line = "Lagu Lama Terbaik 25";
        DrawList list;
        list.items.push_back(text(20, 100, line, font));
        // The same list is drawn twice; the second target is exactly twice the unit size, so it
        // has no bars and positions simply double.
        Image unit = shot(list), big = shot(list, 1700, 1000);
        const int lh = static_cast<int>(Fonts::shared().line_height(font));
        // The line starts at y 100 in the unit picture and at 200 in the large one, where its
        // height is doubled as well.
        auto [f1, l1] = unit.ink_columns(100, 100 + lh);
        auto [f2, l2] = big.ink_columns(200, 200 + 2 * lh);
        ASSERT_GE(f1, 0);
        EXPECT_NEAR(f2, 2 * f1, 2) << font;
        EXPECT_NEAR(l2, 2 * l1, 3) << font;

        // Divides the partly covered pixels, 41 to 215, by the nearly solid ones above 215. One
        // channel is enough because the text is white. A band without solid pixels returns a huge
        // share instead of dividing by zero.
        auto soft_share = [](const Image& img, int y0, int y1) {
            int soft = 0, solid = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < img.w(); ++x) {
                    const int v = img.at(x, y).r;
                    soft += v > 40 && v <= 215;
                    solid += v > 215;
                }
            return solid > 0 ? static_cast<double>(soft) / solid : 1e9;
        };
        const double s1 = soft_share(unit, 100, 100 + lh), s2 = soft_share(big, 200, 200 + 2 * lh);
        // The share should fall to about half; 0.75 leaves room for differences between fonts, yet
        // fails for stretched glyphs, whose share would stay about the same.
        EXPECT_LT(s2, 0.75 * s1) << font;
    }
}

// Enough different glyphs to fill a first atlas page still all draw.
TEST_F(RenderTest, ManyGlyphsSpillIntoFurtherPages) {
    DrawList list;
    std::string line;
    int y = 0;
    for (uint32_t cp = 0x100; cp < 0x100 + 2400; ++cp) {
        // Each code point as UTF-8 (all below U+0800: two bytes).
        line += static_cast<char>(0xC0 | (cp >> 6));
        line += static_cast<char>(0x80 | (cp & 0x3F));
        // Each pass adds two bytes, so a line is emitted after 40 passes. The 2400 passes make
        // exactly 60 lines and leave nothing in the buffer at the end.
        if (line.size() >= 80) {
            list.items.push_back(text(0, y, line));
            line.clear();
            // Lines may overlap, since they are here to load the glyph cache and not to be read.
            // The last one starts at y 118.
            y = (y + 2) % 400;
        }
    }
    // The last glyphs drawn, by themselves, somewhere clear.
    list.items.push_back(rect(0, 420, 850, 80, kBlack));
    // Drawn over the black rectangle added just before, so bright pixels in this band come from
    // these late glyphs.
    list.items.push_back(text(10, 440, "\xe0\xa0\x80Zz"));  // U+0800 and ASCII after the rest
    Image img = shot(list);
    EXPECT_GE(img.ink_columns(440, 480).first, 0);
}

namespace {

// The next count code points from cp on, passing over the surrogates.
std::string code_points(uint32_t& cp, int count) {
    std::string s;
    for (int i = 0; i < count; ++i, ++cp) {
        if (cp == 0xD800) cp = 0xE000;
        s += encode_utf8(cp);
    }
    return s;
}

// The window's renderer kept from frame to frame, drawing in software
// into a surface of w by h pixels.
class Target {
public:
    Target(int w, int h) : w_(w), h_(h) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (surface_) sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_.get());
    }
    bool ok() const { return renderer_ != nullptr; }
    void draw(const DrawList& list) {
        renderer_->draw(list, w_, h_);
        SDL_RenderFlush(sdl_.get());
    }
    Renderer::TextStore store() const { return renderer_->text_store(); }
    uint32_t at(int x, int y) const {
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                   y * surface_->pitch + x * 4);
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct FreeRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    int w_, h_;
    std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    std::unique_ptr<SDL_Renderer, FreeRenderer> sdl_;
    std::unique_ptr<Renderer> renderer_;
};

// Pixels in columns [x0, x1) and rows [y0, y1) of a that differ from b's,
// whose column x + shift stands for a's column x.
int differing(const Target& a, const Target& b, int x0, int x1, int y0, int y1, int shift = 0) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x + shift, y);
    return n;
}

} // namespace

// A title far wider than the window: all its glyphs are measured, so the
// line is laid out as before, but only the ones in the window are
// rasterised, and what shows is exactly what drawing them all gives.
TEST_F(RenderTest, OnlyTheGlyphsInsideTheWindowAreRasterised) {
    // 3,000 ideographs, each drawn in the menu font as its 14-pixel missing-glyph box.
    std::string title = "Lagu ";
    uint32_t cp = 0x4E00;
    title += code_points(cp, 3000);
    for (int w : {850, 1700}) {
        Target window(w, w * 500 / 850);
        ASSERT_TRUE(window.ok());
        DrawList list;
        list.items.push_back(DrawItem::line(20, 100, title, 1, kWhite));
        window.draw(list);
        EXPECT_EQ(window.store().glyphs, 3005u) << w;
        // "Lagu " and the 59 boxes in the 830 units after it.
        EXPECT_LE(window.store().images_made, 70u) << w;
    }

    // Glyphs of many shapes, a line of them 600 wide, drawn cut by the edges
    // of the window beside the same line drawn whole in a target wider than it.
    cp = 0x100;
    const std::string line = code_points(cp, 600);
    const int line_px = static_cast<int>(Fonts::shared().width(1, line));
    struct Case {
        const char* name;
        int w, h;     // the window
        bool screen;  // a screen item, else a room item through the letterbox
        double x, xscale;
        int first, last;  // the window's columns that show room items
    };
    const Case cases[] = {
        {"screen item", 850, 500, true, -3000.3, 1, 0, 850},
        {"screen item further on", 850, 500, true, -5207.7, 1, 0, 850},
        {"room item, letterboxed", 1000, 500, false, -2500.3, 1, 75, 925},
        {"room item, wider still", 1200, 500, false, -4000.6, 1, 175, 1025},
        {"mirrored screen item", 850, 500, true, 3000.3, -1, 0, 850},
    };
    for (const Case& c : cases) {
        Target window(c.w, c.h);
        DrawItem item = DrawItem::line(c.x, 100, line, 1, kWhite, 1, c.screen);
        item.xscale = c.xscale;
        DrawList list;
        list.items.push_back(item);
        window.draw(list);
        EXPECT_LE(window.store().images_made, 200u) << c.name;

        // Where the window's left column falls in the line, and the line
        // drawn from there on in a target wide enough for all of it.
        const double left_px = c.screen ? 0 : Letterbox::fit(c.w, c.h).x;
        const int shift = c.xscale > 0 ? static_cast<int>(left_px - c.x) + 50 : line_px + 50 - static_cast<int>(c.x);
        Target whole(line_px + 100 + c.w, c.h);
        DrawItem at_home = item;
        at_home.screen = true;
        at_home.x = (c.screen ? c.x : c.x + left_px) + shift;
        DrawList reference;
        reference.items.push_back(at_home);
        whole.draw(reference);
        EXPECT_GT(whole.store().images_made, 500u) << c.name;
        EXPECT_EQ(differing(window, whole, c.first, c.last, 0, c.h, shift), 0) << c.name;
    }
}

// Frames of ever new glyphs, each frame 17 lines of 1,500 of them (about
// 60 a line inside the window), at twice the unit size: the store keeps at
// most 131,072 glyphs in at most 4 atlas pages, and after it has started
// over a frame draws as it does in a renderer that is new.
TEST_F(RenderTest, TheGlyphStoreStaysWithinItsBound) {
    Target window(1700, 1000);
    ASSERT_TRUE(window.ok());
    uint32_t cp = 0x100;
    std::string first_lines;
    for (int frame = 0; frame < 8; ++frame) {
        DrawList list;
        for (int line = 0; line < 17; ++line) {
            std::string text = code_points(cp, 1500);
            if (frame == 0 && line < 3) first_lines += text.substr(0, 60) + "#";
            list.items.push_back(DrawItem::line(10, 10 + line * 28, std::move(text), 1, kWhite));
        }
        window.draw(list);
        EXPECT_LE(window.store().glyphs, 131072u) << "frame " << frame;
        EXPECT_LE(window.store().pages, 4) << "frame " << frame;
    }
    EXPECT_GT(window.store().images_made, 8000u);  // more than 4 pages hold at this size

    // Glyphs of the first frame again, and others.
    DrawList again;
    again.background = kBg;
    for (const PlacedLine& l : place_text(1, first_lines + "Lirik Lagu 26. Belum Di rilis", 20, 30, -1, -1, 1, 1,
                                          HAlign::Left, VAlign::Top))
        again.items.push_back(DrawItem::line(l.x, l.y, l.text, 1, {255, 220, 0}));
    window.draw(again);
    Target fresh(1700, 1000);
    fresh.draw(again);
    EXPECT_EQ(differing(window, fresh, 0, 1700, 0, 1000), 0);
}

// Long lines, each drawn once: the measured lines kept hold at most 4 MiB
// of text, whichever their font.
TEST_F(RenderTest, MeasuredLinesKeptHoldAtMost4MiB) {
    Target window(850, 500);
    ASSERT_TRUE(window.ok());
    const std::string tail(60'000, 'a');
    for (int n = 0; n < 160; ++n) {
        DrawList list;
        list.items.push_back(DrawItem::line(20, 100, std::to_string(n) + tail, n % 2 ? 1 : 4, kWhite));
        window.draw(list);
        EXPECT_LE(window.store().line_bytes, 4u << 20) << n;
    }
}

// A frame with more new glyphs than the atlas holds: the atlas starts over
// while the frame is drawn, and both the glyphs queued before that and
// those drawn from it after stand as each line drawn alone gives them.
TEST_F(RenderTest, AnAtlasThatStartsOverMidFrameKeepsTheFramesGlyphs) {
    const std::string words = "Lirik Lagu Pertamaku 26. Belum Di rilis";
    auto alone = [](const DrawItem& item) {
        Target t(1700, 1000);
        DrawList list;
        list.items.push_back(item);
        t.draw(list);
        return t;
    };
    const DrawItem top = DrawItem::line(10, 10, words, 1, kWhite);
    const DrawItem bottom = DrawItem::line(10, 450, words, 1, {0, 255, 0});
    Target window(1700, 1000);
    DrawList list;
    list.items.push_back(top);
    uint32_t cp = 0x100;
    for (int line = 0; line < 80; ++line)  // about 4,800 glyphs inside, overlapping in the middle
        list.items.push_back(DrawItem::line(10, 100 + (line % 10) * 28, code_points(cp, 300), 1, kWhite));
    list.items.push_back(bottom);
    window.draw(list);
    EXPECT_LE(window.store().pages, 4);
    EXPECT_GT(window.store().images_made, 4500u);
    const Target top_alone = alone(top), bottom_alone = alone(bottom);
    EXPECT_EQ(differing(window, top_alone, 0, 1700, 0, 160), 0);
    EXPECT_EQ(differing(window, bottom_alone, 0, 1700, 880, 1000), 0);
}

// Puts an unknown sprite, malformed text and an unknown font into one list. The picture must still
// be written, and the failures that a caller can act on come back as false.
TEST_F(RenderTest, BadInputDrawsNothingAndDoesNotFail) {
    DrawList list;
    list.background = kBg;
    DrawItem unknown = sprite(100, 100, 0);
    // Far above the ids of the few sprites registered, so the lookup has nothing to find.
    unknown.sprite_id = 1 << 20;
    list.items.push_back(unknown);
    // The length is given because the bytes are not meant as a normal C string; the last one
    // begins a two-byte sequence that never ends.
    list.items.push_back(text(100, 100, std::string("\xff\xfe\xc3", 3)));  // broken UTF-8
    DrawItem bad_font = text(300, 100, "x");
    bad_font.font = 99;
    list.items.push_back(bad_font);
    Image img = shot(list);
    ASSERT_TRUE(img.ok());
    expect_near(img.at(150, 150), kBgPx, 0, "untouched");
    // The parent directory does not exist, so the file cannot be created; the next call asks for a
    // picture of no size.
    EXPECT_FALSE(write_shot(list, dir_ / "no_such_dir" / "x.png"));
    EXPECT_FALSE(write_shot(list, dir_ / "zero.png", 0, 0));
}

TEST(WindowOptions, TakesTheShotOptionOutOfTheArguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int frames;
        std::vector<std::string> rest;
    };
    // The option needs a positive whole number and a file name. A missing name, a count of 0 and
    // trailing letters as in 3x are errors, while arguments of other options stay in their order.
    const Case cases[] = {
        {{"--settings", "a.ini"}, true, 0, {"--settings", "a.ini"}},
        {{"--shot-after", "30", "out.png", "--seed", "1"}, true, 30, {"--seed", "1"}},
        {{"--shot-after", "30"}, false, 0, {}},
        {{"--shot-after", "0", "x.png"}, false, 0, {}},
        {{"--shot-after", "3x", "x.png"}, false, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        WindowOptions opt;
        // An empty string means success; otherwise it holds the error text.
        std::string err = WindowOptions::take_from(args, opt);
        EXPECT_EQ(err.empty(), c.ok) << err;
        // After an error only the message counts, so neither the options nor the remaining
        // arguments are compared.
        if (!c.ok) continue;
        EXPECT_EQ(opt.shot_after, c.frames);
        EXPECT_EQ(args, c.rest);
    }
}

namespace {
// Draws a green rectangle and a yellow word in places that do not overlap, so the saved window can
// be checked for each by itself.
struct Painter : Instance {
    static constexpr const char* kName = "render_test_painter";
    void on_draw() override {
        game().draw_rect(100, 100, 200, 100, {0, 200, 0}, 1);
        game().draw_set_colour({255, 255, 0});
        game().draw_text(100, 300, "Lirik");
    }
};
} // namespace

// The window backend end to end on SDL's dummy video driver (no display):
// a few frames of a room, then the window's own pixels saved.
TEST_F(RenderTest, WindowDrawsTheRoomAndSavesItsPixels) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Services services;
    auto device = std::make_unique<SdlDevice>();
    // The device moves into the services and then into the game, so a plain pointer is kept for
    // the checks after the run. It stays valid only while the game lives.
    SdlDevice* dev = device.get();
    services.device = std::move(device);
    Game game(std::move(services));
    RoomDef room;
    room.name = "render_test_room";
    room.background = kBg;
    room.instances.push_back({&kind_of<Painter>(), 0, 0, {}});
    game.add_room(std::move(room));
    game.start();

    WindowOptions opt;
    // Ends the run by itself: after the third frame the window is saved and the loop returns,
    // which the frame count below confirms.
    opt.shot_after = 3;
    opt.shot_file = dir_ / "window.png";
    ASSERT_EQ(run_window(game, opt), 0);
    EXPECT_EQ(game.frame(), 3);
    EXPECT_GT(dev->last_frame_us(), 0);
    EXPECT_EQ(dev->os_type(), "linux");

    Image img(opt.shot_file);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.w(), 850);
    // The rectangle spans x 100 to 300 and y 100 to 200, so this pixel is its centre.
    expect_near(img.at(200, 150), {0, 200, 0}, 2, "rect");
    expect_near(img.at(50, 50), kBgPx, 0, "background");
    // These rows lie below the rectangle, and the threshold of 120 is well above the background's
    // brightest channel, 30, so only the word counts as ink.
    auto [first, last] = img.ink_columns(300, 330, 120);
    EXPECT_GE(first, 100);
    EXPECT_LE(last, 100 + Fonts::shared().width(0, "Lirik") + 2);
}

namespace {
// Lives outside the recorder so that a test can read it after the run. It is shared between tests,
// so each one must clear it before running the window.
std::vector<std::string> g_seen;
struct InputRecorder : Instance {
    static constexpr const char* kName = "render_test_input";
    void on_press_anywhere() override {
        // The frame number is part of the entry because the test must tell a press and a release
        // in the same frame from a release one frame later.
        g_seen.push_back("press " + std::to_string(static_cast<int>(game().touch().raw_x)) + "," +
                         std::to_string(static_cast<int>(game().touch_room_y())) + " frame " +
                         std::to_string(game().frame()));
    }
    void on_step() override {
        // Read from the touch state in the step, so the entry shows the frame in which the release
        // becomes visible to the room's objects.
        if (game().touch().released) g_seen.push_back("release frame " + std::to_string(game().frame()));
    }
    void on_key_press(Key k) override { g_seen.push_back("key " + std::to_string(static_cast<int>(k)) + " down"); }
    void on_key_release(Key k) override { g_seen.push_back("key " + std::to_string(static_cast<int>(k)) + " up"); }
};

// Fills in just the fields of a left click, with the rest zeroed. SDL copies the event into its
// queue, so the local variable may go out of scope.
void push_button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Only the key symbol is set; scan code and modifiers stay zero.
void push_key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
}
} // namespace

// Events waiting when the window starts: a click whose press and release
// both come before the first frame still holds for one frame, and the
// bound keys arrive as presses and releases; others are ignored.
TEST_F(RenderTest, WindowTurnsMouseAndKeysIntoFrameInput) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The event queue must exist before events are pushed. SDL counts subsystem starts, so this
    // one also keeps the queue alive alongside the window's own use until the matching quit after
    // the run.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0);
    push_button(SDL_MOUSEBUTTONDOWN, 200, 150);
    push_button(SDL_MOUSEBUTTONUP, 200, 150);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    // A key with no binding, placed between the bound ones; it must leave no entry.
    push_key(SDL_KEYDOWN, SDLK_a);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    push_key(SDL_KEYDOWN, SDLK_k);
    push_key(SDL_KEYDOWN, SDLK_DOWN);

    Services services;
    services.device = std::make_unique<SdlDevice>();
    Game game(std::move(services));
    RoomDef room;
    room.name = "render_test_input_room";
    room.instances.push_back({&kind_of<InputRecorder>(), 0, 0, {}});
    game.add_room(std::move(room));
    game.start();
    // Removes entries of earlier tests, and also those made while the room started.
    g_seen.clear();
    WindowOptions opt;
    // The release is held back to frame 2, so the run needs at least that many frames; three leave
    // one to spare.
    opt.shot_after = 3;
    opt.shot_file = dir_ / "input.png";
    EXPECT_EQ(run_window(game, opt), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);

    // Escape is recorded as key 0, K as key 1 and the down arrow as key 2. The key entries come
    // before the press, and the release comes a frame after it although both were queued together.
    const std::vector<std::string> want = {"key 0 down", "key 0 up", "key 1 down", "key 2 down",
                                           "press 200,150 frame 1", "release frame 2"};
    EXPECT_EQ(g_seen, want);
}

// Back on a keyboard is Backspace as well as Escape.
TEST_F(RenderTest, BackspaceIsTheBackKeyToo) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0);
    // Queued before the window opens, as in the test above, so both events are handled within the
    // two frames of this run.
    push_key(SDL_KEYDOWN, SDLK_BACKSPACE);
    push_key(SDL_KEYUP, SDLK_BACKSPACE);

    Services services;
    services.device = std::make_unique<SdlDevice>();
    Game game(std::move(services));
    RoomDef room;
    room.name = "render_test_backspace_room";
    room.instances.push_back({&kind_of<InputRecorder>(), 0, 0, {}});
    game.add_room(std::move(room));
    game.start();
    g_seen.clear();
    WindowOptions opt;
    opt.shot_after = 2;
    opt.shot_file = dir_ / "backspace.png";
    EXPECT_EQ(run_window(game, opt), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Key 0 is also what Escape gives, so objects in a room cannot tell the two apart.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"key 0 down", "key 0 up"}));
}
