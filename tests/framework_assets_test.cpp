/*
 * Loads the fonts and images that ship with the game through the framework's own loaders and
 * checks that each gives something usable. A font must have a positive ascent and a glyph for
 * every listed character, and an image must leave drawn pixels on its canvas.
 */
#include "support/framework_fixture.h"

namespace framework_assets_test {

using ShippedAssetsTest = FrameworkTest;

TEST_F(ShippedAssetsTest, EveryFontLoadsWithTheCharactersTheGameWrites) {
    for (const char* path : {"fonts/NokiaSmallBold_16x16_ALL_han.bdf", "fonts/spleen-16x32.bdf",
                             "fonts/VictoriaBold-8.bdf"}) {
        const fw::Font font = fw::Font::load(path);
        EXPECT_GT(font.ascent(), 0) << path;
        // The cast keeps the character code from turning negative where char is signed.
        for (const char c : std::string("0123456789 DAYSLvVer.$ays")) {
            EXPECT_NE(font.glyph(static_cast<unsigned char>(c)), nullptr)
                << path << " '" << c << "'";
        }
    }
}

TEST_F(ShippedAssetsTest, EveryImageLoadsIntoAnImageOfItsSize) {
    const std::pair<const char*, std::pair<int, int>> images[] = {
        {"images/cat_body.png", {1440, 128}}, {"images/cat_face.png", {1008, 192}},
        {"images/clock.png", {305, 61}},      {"images/room_base.png", {320, 240}},
        {"images/item.png", {48, 48}},        {"images/title.png", {320, 240}},
    };
    for (const auto& [path, size] : images) {
        // The canvas gets the listed size first, then the picture is read into it from the top
        // left corner.
        fw::Image image(size.first, size.second);
        image.load(0, 0, path);
        EXPECT_GT(drawn_count_of(image), 0) << path;
    }
}

}  // namespace framework_assets_test
