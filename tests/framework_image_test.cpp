/*
 * Writes small PNG files with known pixels, loads them into indexed images and checks which
 * palette entry each pixel becomes. Matching happens at load time against the palette then in
 * force, so a test that needs special entries sets them before loading. Further tests cover
 * clipping, unreadable files and the counting of distinct colours, which reads the same files
 * without an image or palette.
 */
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/framework/png_reader.h"
#include "support/framework_fixture.h"

namespace framework_image_test {

constexpr std::uint32_t rgba(std::uint32_t rgb, std::uint32_t alpha = 0xFF) {
    return (rgb << 8) | alpha;
}

// Writes a PNG whose pixels are 0xRRGGBBAA values, row by row.
void write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels) {
    // The bytes are taken out by shifting, so they come in the order red, green, blue, alpha
    // whatever the machine's byte order.
    std::vector<unsigned char> bytes;
    for (const std::uint32_t p : pixels) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((p >> shift) & 0xFF);
    }
    ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4));
}

using ImageLoadTest = FrameworkTest;

TEST_F(ImageLoadTest, PixelsTakeExactNearestOrTransparentIndices) {
    // The defaults fill indices 0 to 15, so the entries appended here get 16, 17 and 18.
    std::vector<fw::Color> colors = fw::default_palette();
    colors.push_back(0x000000);  // index 16: black again, after the background's black
    colors.push_back(0x2CE8F5);  // index 17
    colors.push_back(0x2CE8F5);  // index 18: a repeat, never chosen
    fw::set_palette(colors);
    struct Case {
        std::uint32_t pixel;
        fw::Index expected;
        const char* why;
    };
    // The nearest-colour case is one step off entry 8 in each channel, so it has no exact match
    // and can only be found by distance.
    const Case cases[] = {
        {rgba(0xFF3B6B), 8, "exact default colour"},
        {rgba(0x2CE8F5), 17, "exact colour: the lowest of equal entries"},
        {rgba(0x000000), 16, "opaque black avoids the background index"},
        {rgba(0xFE3A6A), 8, "nearest colour"},
        {rgba(0x2CE8F5, 0x00), 0, "alpha 0 is transparent whatever its colour"},
        {rgba(0x2CE8F5, 0x80), 17, "partly transparent counts as opaque"},
    };
    std::vector<std::uint32_t> pixels;
    for (const Case& c : cases) pixels.push_back(c.pixel);
    const std::string path = scratch() + "/row.png";
    // One row with a pixel for each case, so x is also the index into cases.
    write_png(path, static_cast<int>(pixels.size()), 1, pixels);

    fw::Image image(static_cast<int>(pixels.size()), 1);
    image.load(0, 0, path);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(image.get(static_cast<int>(i), 0), cases[i].expected) << cases[i].why;
    }
}

TEST_F(ImageLoadTest, OpaqueBlackWithoutASecondEntryTakesTheNearestOtherColour) {
    const std::string path = scratch() + "/black.png";
    // The default palette's only black is index 0, which stands for transparent. An opaque pixel
    // must not take it, even though it matches exactly.
    write_png(path, 1, 1, {rgba(0x000000)});
    fw::Image image(1, 1);
    image.load(0, 0, path);
    EXPECT_EQ(image.get(0, 0), 1);  // 0x1D2B53 is the darkest of the defaults after index 0
}

TEST_F(ImageLoadTest, LoadPlacesThePictureAtItsOffsetAndClipsToTheImage) {
    const std::string path = scratch() + "/square.png";
    write_png(path, 2, 2, std::vector<std::uint32_t>(4, rgba(0xF4D35E)));  // index 10
    fw::Image image(3, 3);
    // The 2x2 picture would cover x 2 to 3 and y 1 to 2. Column 3 is outside the image, so only
    // two pixels land, and the rest keep 0.
    image.load(2, 1, path);
    const std::vector<fw::Index> expected = {0, 0, 0,   //
                                             0, 0, 10,  //
                                             0, 0, 10};
    EXPECT_EQ(image.pixels(), expected);
}

TEST_F(ImageLoadTest, MissingOrMalformedFileThrowsNamingThePath) {
    const std::string missing = scratch() + "/missing.png";
    const std::string garbage = scratch() + "/garbage.png";
    std::ofstream(garbage) << "not a png at all";
    std::vector<std::string> paths = {missing, garbage};
    // A real picture cut short at several points.
    const std::string whole = scratch() + "/whole.png";
    std::vector<std::uint32_t> noise(64 * 64);
    // The product is formed first and then masked to 24 bits, which leaves room for the shift in
    // rgba(). Such noise hardly compresses, so the file stays large and the cut at half falls
    // within the pixel data.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = rgba(i * 2654435761u & 0xFFFFFF);
    write_png(whole, 64, 64, noise);
    std::ifstream in(whole, std::ios::binary);
    // The parentheses around the first iterator are needed: without them this line declares a
    // function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const double fraction : {0.05, 0.5, 0.95}) {
        // The size is read before the new element is added. With two paths already in the list,
        // the files are named cut2, cut3 and cut4.
        paths.push_back(scratch() + "/cut" + std::to_string(paths.size()) + ".png");
        std::ofstream(paths.back(), std::ios::binary)
            << bytes.substr(0, static_cast<std::size_t>(bytes.size() * fraction));
    }
    for (const std::string& path : paths) {
        // A fresh image for each path, so a failed load can't affect the next one.
        fw::Image image(4, 4);
        try {
            image.load(0, 0, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const fw::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
        // The colour counter must report the same broken files as an error, not as an empty or
        // short list.
        EXPECT_THROW(fw::distinct_rgba(path, 10), fw::AssetError);
    }
}

TEST_F(ImageLoadTest, DistinctRgbaCountsAlphaAndStopsPastTheLimit) {
    const std::string path = scratch() + "/colours.png";
    write_png(path, 4, 1, {rgba(0x112233), rgba(0x112233, 0x80), rgba(0x445566), rgba(0x112233)});
    const auto three = fw::distinct_rgba(path, 3);
    ASSERT_TRUE(three.has_value());
    // The same colour at another alpha counts separately, and the order is that of first
    // appearance: sorted values would put alpha 0x80 before 0xFF.
    EXPECT_EQ(*three,
              (std::vector<std::uint32_t>{rgba(0x112233), rgba(0x112233, 0x80), rgba(0x445566)}));
    // The limit itself is still allowed, so three colours pass with 3. With 2, the result is empty
    // and not a partial list.
    EXPECT_FALSE(fw::distinct_rgba(path, 2).has_value());
}

}  // namespace framework_image_test
