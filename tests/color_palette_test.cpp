/*
 * Checks how ColorPalette builds one colour list from the framework's defaults, 15 named colours
 * and the colours found in PNG images, and how it dims the active palette. The fixture installs a
 * headless game before each test and writes small images for the constructor to read. Results are
 * checked both on the object and on fw::palette(), the shared state that drawing colours come
 * from. The last test covers Sprite's list of registered image files instead.
 */
#include "color_palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sprite.h"
#include "support/headless_game.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace color_palette_test {

// 0xRRGGBBAA pixels.
using Rgba = std::uint32_t;

class ColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override { game_test::install_headless(); }

    // Writes a one-row RGBA PNG of the given pixels and returns its path.
    std::string png(const std::string& name, const std::vector<Rgba>& pixels) {
        std::vector<unsigned char> bytes;
        for (Rgba p : pixels) {
            // Takes the highest byte first, which gives the R, G, B, A order a PNG needs whatever
            // the byte order of the machine.
            for (int shift : {24, 16, 8, 0})
                bytes.push_back(static_cast<unsigned char>(p >> shift));
        }
        const std::string path = dir.path() + "/" + name;
        // The row stride of 0 tells the writer that the rows are tightly packed.
        stbi_write_png(path.c_str(), static_cast<int>(pixels.size()), 1, 4, bytes.data(), 0);
        return path;
    }

    // n distinct opaque colours, starting at a base.
    static std::vector<Rgba> distinct(int n, Rgba base = 0x10000000) {
        std::vector<Rgba> pixels;
        // The counter goes in just above the alpha byte: with the default base, i = 5 gives
        // 0x100005FF. The base needs a zero alpha byte for the result to be opaque.
        for (int i = 0; i < n; ++i) pixels.push_back(base + (static_cast<Rgba>(i) << 8) + 0xFF);
        return pixels;
    }

    std::size_t defaults() const { return fw::default_palette().size(); }

    TempDir dir;
};

TEST_F(ColorPaletteTest, NamedColoursFollowTheDefaults) {
    const ColorPalette palette({});
    const std::size_t d = defaults();
    EXPECT_EQ(palette.colors().size(), d + 15);
    EXPECT_EQ(ColorPalette::TitleTextFg, d);
    EXPECT_EQ(ColorPalette::ClockShadow, d + 6);
    EXPECT_EQ(ColorPalette::ItemFg, d + 14);
    EXPECT_EQ(palette.colors()[ColorPalette::StateFg], 0xE94949u);
    EXPECT_EQ(palette.colors()[ColorPalette::DayFg], 0xF5ED3Bu);
    // Constructing the palette already makes it the active one, with no call to set_ratio.
    EXPECT_EQ(fw::palette(), palette.colors());
}

// Six pixels give four colours: 0000FF appears with two alphas in the first image, and FF0000
// appears in both.
TEST_F(ColorPaletteTest, ColoursAreDedupedAcrossImagesAndAlphaIsDropped) {
    const std::string a = png("a.png", {0xFF0000FF, 0x00FF00FF, 0x0000FF80, 0x0000FFFF});
    const std::string b = png("b.png", {0xFF0000FF, 0x123456FF});
    const ColorPalette palette({a, b});
    EXPECT_EQ(palette.colors().size(), defaults() + 15 + 4);
}

TEST_F(ColorPaletteTest, DefaultAndNamedColoursFoundInImagesAreAppendedAgain) {
    // Moves a default 0xRRGGBB colour up a byte and adds full alpha, to match the pixel format of
    // the images.
    const Rgba first_default = (fw::default_palette()[0] << 8) | 0xFF;
    const std::string a = png("a.png", {first_default, 0x2CE8F5FF});
    // Must exist before the palette is built, because the constructor writes the count to the log.
    LogCapture logged;
    const ColorPalette palette({a});
    const std::string out = logged.take();
    const std::size_t count = defaults() + 15 + 2;
    // Image colours are deduplicated among themselves but not against the defaults or the named
    // ones, so both pixels add an entry.
    EXPECT_EQ(palette.colors().size(), count);
    EXPECT_EQ(out, "ColorPalette color count:  " + std::to_string(count) + "\n");
}

TEST_F(ColorPaletteTest, OneHundredValuesAreAcceptedAndAlphaCountsTowardsTheLimit) {
    std::vector<Rgba> hundred = distinct(99);
    // 0x100000FF - 0x7F is 0x10000080, so the image has 100 distinct values but only 99 distinct
    // colours.
    hundred.push_back(hundred.front() - 0x7F);  // same colour, other alpha: a hundredth value
    const ColorPalette palette({png("hundred.png", hundred)});
    EXPECT_EQ(palette.colors().size(), defaults() + 15 + 99);

    std::vector<Rgba> too_many = hundred;
    too_many.push_back(0x7777777F);
    const std::string path = png("too_many.png", too_many);
    // Caught by hand rather than with a throw assertion, so that the message can be searched for
    // the path.
    try {
        ColorPalette rejected({path});
        FAIL() << "an image with 101 values was accepted";
    } catch (const fw::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST_F(ColorPaletteTest, MissingImageIsAnAssetErrorNamingIt) {
    const std::string path = dir.path() + "/nowhere.png";
    try {
        ColorPalette palette({path});
        FAIL() << "a missing image was accepted";
    } catch (const fw::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// Half of 0xFF is 127.5 and becomes 0x7F. At 1/45, the lowest ratio of the clock's fade, white
// keeps 5 of 255 in each channel.
TEST_F(ColorPaletteTest, ScalingTruncatesEveryChannel) {
    struct Case {
        fw::Color color;
        double ratio;
        fw::Color expected;
    };
    const Case cases[] = {
        {0xFF8001, 0.5, 0x7F4000}, {0xFFFFFF, 0.0, 0x000000},  {0xFFFFFF, 1.0 / 45, 0x050505},
        {0x123456, 1.0, 0x123456}, {0x0A0B0C, 0.99, 0x090A0B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorPalette::scaled({c.color}, c.ratio), std::vector<fw::Color>{c.expected})
            << std::hex << c.color << " x " << c.ratio;
    }
}

TEST_F(ColorPaletteTest, SetRatioAlwaysScalesFromTheBaseAndOneRestoresIt) {
    const ColorPalette palette({png("a.png", distinct(5))});
    palette.set_ratio(0.3);
    const std::vector<fw::Color> dimmed = fw::palette();
    EXPECT_EQ(dimmed, ColorPalette::scaled(palette.colors(), 0.3));
    palette.set_ratio(0.7);
    // Scaling the already dimmed palette would give about 0.21 here instead of 0.3, and truncation
    // would lose more each time.
    palette.set_ratio(0.3);
    EXPECT_EQ(fw::palette(), dimmed);
    palette.set_ratio(1);
    EXPECT_EQ(fw::palette(), palette.colors());
}

TEST(SpriteTest, RegisteredClassesListTheirImagesInOrder) {
    // The list of registered classes is static and shared by the whole test program, so it is
    // emptied before and after. This test does not use the fixture and has to do so itself.
    game_test::reset_game_statics();
    struct First {
        static std::vector<std::string> image_files() { return {"a.png", "b.png"}; }
    };
    struct Second {
        static std::vector<std::string> image_files() { return {"c.png"}; }
    };
    Sprite::register_class<First>();
    Sprite::register_class<Second>();
    EXPECT_EQ(Sprite::image_files(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    Sprite::clear_for_tests();
}

}  // namespace color_palette_test
