// Image and font files that would exhaust memory or hold the start for ever are refused at once,
// each with one line naming the file.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/framework/png_reader.h"
#include "support/framework_fixture.h"
#include "support/waiting_file.h"

namespace asset_refusal_test {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string big_endian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
    return big_endian(static_cast<std::uint32_t>(data.size())) + type + data +
           big_endian(crc32(type + data));
}

// A well-formed PNG header announcing a picture of the given size, with no pixel data behind
// it: whatever reads it has to decide from the header alone.
void write_png_header_only(const std::string& path, std::uint32_t width, std::uint32_t height) {
    const std::string ihdr =
        big_endian(width) + big_endian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n"
                                          << chunk("IHDR", ihdr) << chunk("IEND", "");
}

void write_grey_png(const std::string& path, int width, int height) {
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 0x80);
    ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 1, pixels.data(), width));
}

using AssetRefusalTest = FrameworkTest;

TEST_F(AssetRefusalTest, PicturesWiderOrTallerThanTheLimitAreRefusedBeforeDecoding) {
    ASSERT_EQ(fw::MaxPngSide, 4096);
    const std::string beyond = " pixels, more than the 4096x4096 the game can use";
    struct Case {
        int width, height;
        bool whole_file;      // else only a header that announces the size
        std::string refusal;  // what follows the path in the message; empty when it loads
    } cases[] = {
        {4096, 1, true, ""},
        {1, 4096, true, ""},
        {4097, 1, true, "4097x1" + beyond},
        {1, 4097, true, "1x4097" + beyond},
        {4097, 1, false, "4097x1" + beyond},
        {16000, 16000, false, "16000x16000" + beyond},
        {0x7FFFFFFF, 1, false, "unknown image type"},  // beyond what stb takes for a PNG
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::string path = scratch() + "/" + size + (c.whole_file ? ".png" : "-header.png");
        if (c.whole_file) {
            write_grey_png(path, c.width, c.height);
        } else {
            write_png_header_only(path, c.width, c.height);
        }
        try {
            const fw::RgbaPicture picture = fw::read_png_rgba(path);
            EXPECT_EQ(c.refusal, "");
            EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
        } catch (const fw::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read PNG " + path + ": " + c.refusal);
        }
    }
}

TEST_F(AssetRefusalTest, AnythingButAPlainFileInPlaceOfAnAssetIsRefusedAtOnce) {
    const std::string fifo = waiting_file(scratch()), folder = scratch() + "/folder";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        fw::Image image(4, 4);
        try {
            image.load(0, 0, path);
            ADD_FAILURE() << "loaded";
        } catch (const fw::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read PNG " + path + ": not a regular file");
        }
        EXPECT_THROW(fw::distinct_rgba(path, 10), fw::AssetError);
        try {
            fw::Font::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const fw::AssetError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot read BDF font " + path + ": not a regular file");
        }
    }
}

}  // namespace asset_refusal_test
