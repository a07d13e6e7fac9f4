// Checks the committed images and fonts for what the loaders and the scene rely on: sizes and
// RGBA form, hard alpha, the per-image colour budget of the palette scan, colours of the
// unscanned images, transparent cells, where pieces and feet stand, and complete BDF fonts.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef PURRHOLM_SOURCE_DIR
#define PURRHOLM_SOURCE_DIR "."
#endif

namespace assets_test {

std::string source_path(const std::string& relative) {
    return std::string(PURRHOLM_SOURCE_DIR) + "/" + relative;
}

// ---------------------------------------------------------------------------------------
// images

struct Png {
    int width = 0;
    int height = 0;
    int channels_in_file = 0;
    std::vector<std::uint8_t> rgba;

    std::uint32_t pixel(int x, int y) const {  // 0xRRGGBBAA
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    }
    std::uint8_t alpha(int x, int y) const { return pixel(x, y) & 0xFF; }
    bool opaque(int x, int y) const { return alpha(x, y) != 0; }
};

Png read_png(const std::string& relative) {
    Png png;
    const std::string path = source_path(relative);
    std::uint8_t* data = stbi_load(path.c_str(), &png.width, &png.height, &png.channels_in_file, 4);
    if (data == nullptr) {
        ADD_FAILURE() << relative << ": " << stbi_failure_reason();
        return png;
    }
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
    return png;
}

struct ExpectedImage {
    const char* path;
    int width;
    int height;
    bool scanned;  // its colours feed the palette
};

const ExpectedImage kImages[] = {
    {"images/cat_body.png", 1440, 128, true},
    {"images/cat_body_sleep_read.png", 480, 128, true},
    {"images/cat_body_arm.png", 1440, 128, true},
    {"images/cat_body_blink.png", 96, 128, true},
    {"images/cat_face.png", 1008, 192, true},
    {"images/clock.png", 305, 61, true},
    {"images/floor_shadow.png", 96, 32, true},
    {"images/room_base.png", 320, 240, true},
    {"images/room_sofa_desk.png", 320, 240, true},
    {"images/room_caldron.png", 320, 240, true},
    {"images/room_broom.png", 320, 240, true},
    {"images/state.png", 18, 48, true},
    {"images/item.png", 48, 48, false},
    {"images/title.png", 320, 240, false},
    {"images/mini_help.png", 35, 14, false},
};

// The interface colours every palette holds whatever the images are.
const std::uint32_t kNamedColors[] = {0x2CE8F5, 0x124E89, 0x2A1111, 0xE94949, 0x912F2F,
                                      0x2A1616, 0x7C8066, 0x323232, 0xC1C1C1, 0x015D5F,
                                      0x36F7FB, 0xA64502, 0xF5ED3B, 0xA7FBFF, 0xD25E7F};

constexpr int kMaxColors = 100;
constexpr int kCellW = 96;
constexpr int kCellH = 128;

std::set<std::uint32_t> opaque_rgb(const Png& png) {
    std::set<std::uint32_t> colors;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (png.opaque(x, y)) colors.insert(png.pixel(x, y) >> 8);
    return colors;
}

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

TEST(Images, EachIsAnRgbaPngOfItsExactSize) {
    for (const ExpectedImage& image : kImages) {
        SCOPED_TRACE(image.path);
        int w = 0, h = 0, channels = 0;
        const std::string path = source_path(image.path);
        ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &channels)) << stbi_failure_reason();
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.height);
        EXPECT_EQ(channels, 4);
    }
}

TEST(Images, AlphaIsEitherClearOrOpaque) {
    for (const ExpectedImage& image : kImages) {
        SCOPED_TRACE(image.path);
        const Png png = read_png(image.path);
        int partial = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                if (png.alpha(x, y) != 0 && png.alpha(x, y) != 255) ++partial;
        EXPECT_EQ(partial, 0);
    }
}

TEST(Images, ScannedImagesStayWithinTheColourBudget) {
    for (const ExpectedImage& image : kImages) {
        if (!image.scanned) continue;
        SCOPED_TRACE(image.path);
        const Png png = read_png(image.path);
        std::set<std::uint32_t> values;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) values.insert(png.pixel(x, y));
        EXPECT_LE(values.size(), static_cast<std::size_t>(kMaxColors));
    }
}

TEST(Images, UnscannedImagesUseOnlyColoursThePaletteHolds) {
    std::set<std::uint32_t> palette(std::begin(kNamedColors), std::end(kNamedColors));
    for (const ExpectedImage& image : kImages)
        if (image.scanned) {
            const std::set<std::uint32_t> colors = opaque_rgb(read_png(image.path));
            palette.insert(colors.begin(), colors.end());
        }
    for (const ExpectedImage& image : kImages) {
        if (image.scanned) continue;
        SCOPED_TRACE(image.path);
        for (std::uint32_t c : opaque_rgb(read_png(image.path)))
            EXPECT_TRUE(palette.count(c)) << std::hex << "colour 0x" << c;
    }
}

TEST(Images, NoPixelIsPureBlack) {
    for (const ExpectedImage& image : kImages) {
        SCOPED_TRACE(image.path);
        EXPECT_EQ(opaque_rgb(read_png(image.path)).count(0x000000u), 0u);
    }
}

bool cell_is_empty(const Png& png, int cell) {
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x)
            if (png.opaque(cell * kCellW + x, y)) return false;
    return true;
}

TEST(Images, ArmOverlayHoldsPawsOnlyWhileStirringOrSweeping) {
    const Png arm = read_png("images/cat_body_arm.png");
    for (int cell = 0; cell < 15; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(cell_is_empty(arm, cell), cell <= 8);
    }
}

TEST(Images, RoomBaseCoversTheWholeScreen) {
    const Png base = read_png("images/room_base.png");
    int clear = 0;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x)
            if (!base.opaque(x, y)) ++clear;
    EXPECT_EQ(clear, 0);
}

// A click on any visible part of a piece must land in that piece's hit rectangle.
TEST(Images, OverlayPiecesStayInsideTheirHitRectangles) {
    const Rect sofa{0, 91, 79, 140}, caldron{105, 163, 120, 76}, broom{184, 30, 89, 121},
        desk{251, 134, 68, 105};
    const struct {
        const char* path;
        std::vector<Rect> allowed;
    } layers[] = {
        {"images/room_sofa_desk.png", {sofa, desk}},
        {"images/room_caldron.png", {caldron}},
        {"images/room_broom.png", {broom}},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.path);
        const Png png = read_png(layer.path);
        int outside = 0, inside = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                if (!png.opaque(x, y)) continue;
                bool in = false;
                for (const Rect& r : layer.allowed) in = in || r.contains(x, y);
                ++(in ? inside : outside);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
    }
}

int lowest_opaque_row(const Png& png, int cell) {
    for (int y = kCellH - 1; y >= 0; --y)
        for (int x = 0; x < kCellW; ++x)
            if (png.opaque(cell * kCellW + x, y)) return y;
    return -1;
}

// The game puts the feet 64 px below the cell centre, which is the cell's bottom row.
TEST(Images, StandingCatsTouchTheBottomRowOfTheirCell) {
    const Png body = read_png("images/cat_body.png");
    for (int cell : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(lowest_opaque_row(body, cell), kCellH - 1);
    }
    const Png poses = read_png("images/cat_body_sleep_read.png");
    for (int reading : {3, 4}) {
        SCOPED_TRACE(reading);
        EXPECT_EQ(lowest_opaque_row(poses, reading), kCellH - 1);
    }
}

// One blink overlay serves every frame it is drawn over, mirrored or not, so it must lie
// on the cat's head in each of them.
TEST(Images, BlinkLiesOnTheHeadOfEveryFrameItIsDrawnOver) {
    const Png body = read_png("images/cat_body.png");
    const Png blink = read_png("images/cat_body_blink.png");
    int blink_pixels = 0;
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) blink_pixels += blink.opaque(x, y);
    ASSERT_GT(blink_pixels, 0);
    for (int cell : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(cell);
        int off_head = 0;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
                if (blink.opaque(x, y) && !body.opaque(cell * kCellW + x, y)) ++off_head;
        EXPECT_EQ(off_head, 0);
    }
}

// The game turns the hands about the centre of their 60x60 cell, from twelve o'clock.
TEST(Images, ClockHandsPointToTwelveFromTheCellCentre) {
    const Png clock = read_png("images/clock.png");
    for (int u : {183, 244}) {
        SCOPED_TRACE(u);
        int top = 60, asymmetric = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                if (!clock.opaque(u + x, y)) continue;
                top = std::min(top, y);
                if (!clock.opaque(u + 59 - x, y)) ++asymmetric;
            }
        EXPECT_EQ(asymmetric, 0);
        EXPECT_LT(top, 30 - 10);
        EXPECT_TRUE(clock.opaque(u + 29, 30) && clock.opaque(u + 30, 29));
    }
}

TEST(Images, TitleKeepsThePlaceOfTheVersionTextPlain) {
    const Png title = read_png("images/title.png");
    const Rect version{240, 202, 60, 12};
    std::set<std::uint32_t> colors;
    for (int y = version.y - 2; y < version.y + version.h + 2; ++y)
        for (int x = version.x - 2; x < version.x + version.w + 2; ++x)
            colors.insert(title.pixel(x, y));
    EXPECT_EQ(colors.size(), 1u);
}

// The night sky around the moon is dithered from its dark blue toward purple; a patch of flat
// dark blue there is a shape painted in the sky's colour, such as the moon's bite.
TEST(Images, TitleSkyAroundTheMoonHasNoFlatPatch) {
    const Png title = read_png("images/title.png");
    const std::uint32_t sky_blue = 0x37405FFF;
    const Rect around_the_moon{240, 16, 64, 48};
    int flat = 0;
    for (int y = around_the_moon.y; y < around_the_moon.y + around_the_moon.h; y += 4)
        for (int x = around_the_moon.x; x < around_the_moon.x + around_the_moon.w; x += 4) {
            bool all_blue = true;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    all_blue = all_blue && title.pixel(x + dx, y + dy) == sky_blue;
            flat += all_blue;
        }
    EXPECT_EQ(flat, 0);
}

// The item pile sorts an item around the cat by its cell's bottom row, so the picture must
// stand on that row: a base higher up would be drawn over a cat standing in front of it.
TEST(Images, ItemStandsOnTheBottomRowOfItsCell) {
    const Png item = read_png("images/item.png");
    int lowest = -1;
    for (int y = 0; y < item.height; ++y)
        for (int x = 0; x < item.width; ++x)
            if (item.opaque(x, y)) lowest = y;
    EXPECT_EQ(lowest, item.height - 1);
}

// WCAG contrast ratio of two 0xRRGGBB colours, 1 to 21.
double contrast(std::uint32_t a, std::uint32_t b) {
    const auto luminance = [](std::uint32_t c) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
            sum += weights[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The quality label is drawn 5 px left of and 10 px below the centre in ItemFg, outlined in
// ItemBg one pixel up and below; over the picture it needs a ground that both stand out on.
TEST(Images, ItemLabelFallsOnAGroundItStandsOutOn) {
    const Png item = read_png("images/item.png");
    const std::uint32_t item_bg = 0xA7FBFF, item_fg = 0xD25E7F;
    const Rect two_digits{18, 34, 16, 10};  // ink and outline of a label such as "52"
    int weak = 0;
    for (int y = two_digits.y; y < two_digits.y + two_digits.h; ++y)
        for (int x = two_digits.x; x < two_digits.x + two_digits.w; ++x) {
            const std::uint32_t ground = item.pixel(x, y) >> 8;
            if (!item.opaque(x, y) || contrast(ground, item_fg) < 3 ||
                contrast(ground, item_bg) < 3)
                ++weak;
        }
    EXPECT_EQ(weak, 0);
}

// The icons must keep off the badge's border: the ring just inside it is one plain colour.
TEST(Images, HelpBadgeIconsKeepClearOfItsBorder) {
    const Png badge = read_png("images/mini_help.png");
    std::set<std::uint32_t> ring;
    for (int x = 1; x < badge.width - 1; ++x) {
        ring.insert(badge.pixel(x, 1));
        ring.insert(badge.pixel(x, badge.height - 2));
    }
    for (int y = 1; y < badge.height - 1; ++y) {
        ring.insert(badge.pixel(1, y));
        ring.insert(badge.pixel(badge.width - 2, y));
    }
    EXPECT_EQ(ring.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// fonts

struct Glyph {
    int w = 0, h = 0, x_off = 0, y_off = 0, advance = 0;
    std::vector<std::uint32_t> rows;
};

struct Bdf {
    std::string first_line;
    std::string last_line;
    std::map<std::string, int> header;  // SIZE, FONTBOUNDINGBOX, FONT_ASCENT, ... (first number)
    int declared_chars = -1;
    std::map<int, Glyph> glyphs;
    std::vector<std::string> faults;
};

void read_glyph(std::istream& in, Bdf& font) {
    Glyph g;
    int code = -1;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "ENCODING") {
            words >> code;
        } else if (key == "DWIDTH") {
            words >> g.advance;
        } else if (key == "BBX") {
            words >> g.w >> g.h >> g.x_off >> g.y_off;
        } else if (key == "BITMAP") {
            for (int r = 0; r < g.h && std::getline(in, line); ++r)
                g.rows.push_back(static_cast<std::uint32_t>(std::stoul(line, nullptr, 16)));
        } else if (key == "ENDCHAR") {
            if (static_cast<int>(g.rows.size()) != g.h || g.advance <= 0)
                font.faults.push_back("glyph " + std::to_string(code));
            font.glyphs[code] = g;
            return;
        }
    }
    font.faults.push_back("unterminated glyph " + std::to_string(code));
}

Bdf read_bdf(const std::string& relative) {
    Bdf font;
    std::ifstream in(source_path(relative));
    if (!in) {
        font.faults.push_back("cannot open " + relative);
        return font;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (font.first_line.empty()) font.first_line = line;
        if (!line.empty()) font.last_line = line;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "STARTCHAR") {
            read_glyph(in, font);
        } else if (key == "CHARS") {
            words >> font.declared_chars;
        } else if (key == "FONT" || key == "SIZE" || key == "FONTBOUNDINGBOX" ||
                   key == "FONT_ASCENT" || key == "FONT_DESCENT" || key == "STARTPROPERTIES") {
            int value = 0;
            words >> value;
            font.header[key] = value;
        }
    }
    return font;
}

// Rows of the glyph that hold ink, counted from the line top of a font with this ascent.
std::pair<int, int> ink_rows(const Glyph& g, int ascent) {
    int first = -1, last = -1;
    for (int r = 0; r < g.h; ++r)
        if (g.rows[r] != 0) {
            if (first < 0) first = r;
            last = r;
        }
    const int top = ascent - (g.h + g.y_off);
    return {top + first, top + last};
}

const char* const kFonts[] = {"fonts/spleen-16x32.bdf", "fonts/NokiaSmallBold_16x16_ALL_han.bdf",
                              "fonts/VictoriaBold-8.bdf"};
const char* const kReadoutFont = "fonts/NokiaSmallBold_16x16_ALL_han.bdf";
const char* const kLabelFont = "fonts/VictoriaBold-8.bdf";

TEST(Fonts, EachIsACompleteBdfForPrintableAscii) {
    for (const char* path : kFonts) {
        SCOPED_TRACE(path);
        const Bdf font = read_bdf(path);
        EXPECT_TRUE(font.faults.empty()) << (font.faults.empty() ? "" : font.faults.front());
        EXPECT_EQ(font.first_line, "STARTFONT 2.1");
        EXPECT_EQ(font.last_line, "ENDFONT");
        for (const char* key :
             {"FONT", "SIZE", "FONTBOUNDINGBOX", "STARTPROPERTIES", "FONT_ASCENT", "FONT_DESCENT"})
            EXPECT_TRUE(font.header.count(key)) << key;
        EXPECT_EQ(font.declared_chars, static_cast<int>(font.glyphs.size()));
        for (int code = 0x20; code <= 0x7E; ++code) EXPECT_TRUE(font.glyphs.count(code)) << code;
    }
}

// Measured from the top of the ink down to the baseline, so the tail of a Q does not count.
TEST(Fonts, SmallFacesHaveCapitalsAndDigitsSevenToEightPixelsTall) {
    for (const char* path : {kReadoutFont, kLabelFont}) {
        SCOPED_TRACE(path);
        const Bdf font = read_bdf(path);
        ASSERT_TRUE(font.faults.empty());
        const int ascent = font.header.at("FONT_ASCENT");
        for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            const int height = ascent - ink_rows(font.glyphs.at(c), ascent).first;
            EXPECT_GE(height, 7) << c;
            EXPECT_LE(height, 8) << c;
        }
    }
}

// The read-outs stand 10 px apart and are outlined one pixel above and below.
TEST(Fonts, OutlinedReadoutRowsTenPixelsApartDoNotTouch) {
    const Bdf font = read_bdf(kReadoutFont);
    ASSERT_TRUE(font.faults.empty());
    int top = 1000, bottom = -1000;
    for (char c : std::string("DAYSLv$0123456789")) {
        const auto rows = ink_rows(font.glyphs.at(c), font.header.at("FONT_ASCENT"));
        top = std::min(top, rows.first);
        bottom = std::max(bottom, rows.second);
    }
    const int first_line_last_row = bottom + 1;
    const int next_line_first_row = 10 + top - 1;
    EXPECT_GE(next_line_first_row - first_line_last_row, 2);
}

}  // namespace assets_test

// ---------------------------------------------------------------------------------------
// icons: the window, the desktop launcher and the web app all take theirs from icons/.
// Only 16, 24 and 32 are drawn; every other size is a blow-up of one of them, pixel for pixel.

namespace assets_test {

struct ExpectedIcon {
    int size;
    int source;  // the drawn size it is blown up from
};

const ExpectedIcon kIcons[] = {{16, 16},  {24, 24},  {32, 32},  {48, 24},  {64, 32},
                               {128, 32}, {192, 32}, {256, 32}, {512, 32}};

constexpr std::uint32_t kInk = 0x2B1E2E;
constexpr std::size_t kMaxIconColors = 16;  // few flat colours read at a glance

std::string icon_path(int size) {
    return "icons/purrholm-" + std::to_string(size) + ".png";
}

// The pieces of opaque pixels along one row, as [first, last] columns.
std::vector<std::pair<int, int>> opaque_runs(const Png& png, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < png.width; ++x) {
        if (!png.opaque(x, y)) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

int top_opaque_row(const Png& png) {
    for (int y = 0; y < png.height; ++y)
        if (!opaque_runs(png, y).empty()) return y;
    return -1;
}

TEST(Icons, EachIsAnEightBitRgbaPngOfItsSize) {
    for (const ExpectedIcon& icon : kIcons) {
        SCOPED_TRACE(icon_path(icon.size));
        const std::string path = source_path(icon_path(icon.size));
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &channels)) << stbi_failure_reason();
        EXPECT_EQ(w, icon.size);
        EXPECT_EQ(h, icon.size);
        EXPECT_EQ(channels, 4);
        EXPECT_FALSE(stbi_is_16_bit(path.c_str()));
    }
}

TEST(Icons, HardEdgesAndAFewFlatColours) {
    for (const ExpectedIcon& icon : kIcons) {
        SCOPED_TRACE(icon_path(icon.size));
        const Png png = read_png(icon_path(icon.size));
        int partial = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x)
                if (png.alpha(x, y) != 0 && png.alpha(x, y) != 255) ++partial;
        EXPECT_EQ(partial, 0);
        const std::set<std::uint32_t> colors = opaque_rgb(png);
        EXPECT_GE(colors.size(), 4u);  // outline, fur, eyes, muzzle at the least
        EXPECT_LE(colors.size(), kMaxIconColors);
        EXPECT_EQ(colors.count(0x000000u), 0u);
    }
}

TEST(Icons, LargerSizesAreNearestNeighbourBlowUpsOfTheirSource) {
    for (const ExpectedIcon& icon : kIcons) {
        if (icon.size == icon.source) continue;
        SCOPED_TRACE(icon_path(icon.size));
        ASSERT_EQ(icon.size % icon.source, 0);
        const Png png = read_png(icon_path(icon.size));
        const Png source = read_png(icon_path(icon.source));
        ASSERT_EQ(png.width, icon.size);
        ASSERT_EQ(source.width, icon.source);
        const int factor = icon.size / icon.source;
        int differing = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const std::uint32_t want = source.pixel(x / factor, y / factor);
                const std::uint32_t got = png.pixel(x, y);
                // Clear pixels may keep any colour.
                if ((want & 0xFF) == 0 ? (got & 0xFF) != 0 : got != want) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

// The face must stand out on any panel: an outline all round, two ears on top, clear corners,
// and the same shape on both sides.
TEST(Icons, FaceIsOutlinedWithTwoEarsOnTop) {
    for (const ExpectedIcon& icon : kIcons) {
        SCOPED_TRACE(icon_path(icon.size));
        const Png png = read_png(icon_path(icon.size));
        ASSERT_EQ(png.width, icon.size);
        const int n = icon.size;
        int unoutlined = 0, asymmetric = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (png.opaque(x, y) != png.opaque(n - 1 - x, y)) ++asymmetric;
                if (!png.opaque(x, y)) continue;
                const bool at_edge = x == 0 || y == 0 || x == n - 1 || y == n - 1 ||
                                     !png.opaque(x - 1, y) || !png.opaque(x + 1, y) ||
                                     !png.opaque(x, y - 1) || !png.opaque(x, y + 1);
                if (at_edge && (png.pixel(x, y) >> 8) != kInk) ++unoutlined;
            }
        EXPECT_EQ(unoutlined, 0);
        EXPECT_EQ(asymmetric, 0);
        const std::pair<int, int> corners[] = {{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}};
        for (const auto& [x, y] : corners)
            EXPECT_FALSE(png.opaque(x, y)) << "corner " << x << "," << y;
        const std::vector<std::pair<int, int>> ears = opaque_runs(png, top_opaque_row(png));
        ASSERT_EQ(ears.size(), 2u);
        EXPECT_LT(ears[0].second, n / 2);
        EXPECT_GE(ears[1].first, n / 2);
    }
}

}  // namespace assets_test
