/*
 * Checks that the screen stores palette indices and that colours are looked up when it is
 * converted to RGB. Swapping the palette therefore recolours finished drawing. The palette is
 * process-wide, so the fixture resets the framework on both sides of a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"

namespace framework_palette_test {

class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override { fw::reset(); }
    void TearDown() override { fw::reset(); }
};

// Converts the whole screen through the current palette, then picks one pixel row by row: (5, 5)
// on a 320-wide screen is entry 1605.
std::uint32_t rgb_at(int x, int y) {
    std::vector<std::uint32_t> rgb(fw::screen().pixels().size());
    fw::screen_to_rgb(rgb.data());
    return rgb[static_cast<std::size_t>(y) * fw::screen().width() + x];
}

TEST_F(PaletteTest, DefaultPaletteHasSixteenColoursWithTheHighlightAtEight) {
    const auto& colors = fw::default_palette();
    ASSERT_EQ(colors.size(), 16u);
    EXPECT_EQ(colors[0], 0x000000u);
    EXPECT_EQ(colors[8], 0xFF3B6Bu);
    EXPECT_EQ(colors[15], 0xF0CDB0u);
    EXPECT_EQ(fw::palette(), colors);
}

TEST_F(PaletteTest, ReplacingThePaletteRecoloursWhatIsAlreadyDrawn) {
    fw::rect(0, 0, 10, 10, 3);
    EXPECT_EQ(rgb_at(5, 5), fw::default_palette()[3]);
    std::vector<fw::Color> longer(120, 0x101010);
    longer[3] = 0xABCDEF;
    fw::set_palette(longer);
    // The stored index is still 3; the new colour comes from the lookup alone.
    EXPECT_EQ(fw::screen().get(5, 5), 3);
    EXPECT_EQ(rgb_at(5, 5), 0xABCDEFu);
}

TEST_F(PaletteTest, IndexBeyondAShortPaletteShowsBlack) {
    fw::rect(0, 0, 1, 1, 12);
    fw::set_palette({0x112233, 0x445566});
    EXPECT_EQ(rgb_at(0, 0), 0x000000u);
}

TEST_F(PaletteTest, ResetRestoresDefaults) {
    fw::set_palette({0x123456});
    fw::cls(5);
    fw::reset();
    EXPECT_EQ(fw::palette(), fw::default_palette());
    EXPECT_EQ(fw::screen().get(0, 0), 0);
    EXPECT_EQ(fw::screen().width(), 320);
    EXPECT_EQ(fw::screen().height(), 240);
}

}  // namespace framework_palette_test
