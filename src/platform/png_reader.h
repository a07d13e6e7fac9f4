// Reads PNG files as plain RGBA pixels, for the image loader and the palette builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// One decoded picture: pixels row by row, each 0xRRGGBBAA.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t rgba_alpha(std::uint32_t rgba) {
    return rgba & 0xFF;
}
constexpr std::uint32_t rgba_to_rgb(std::uint32_t rgba) {
    return rgba >> 8;
}

// Throws AssetError naming the path when the file is missing or not a readable PNG.
RgbaPicture read_png_rgba(const std::string& path);

// Like read_png_rgba, but hands over a picture that distinct_rgba already decoded, if any.
// Start-up scans the palette images and then loads the same files, so each is decoded once.
RgbaPicture take_png_rgba(const std::string& path);
void forget_scanned_pngs();

// The distinct 0xRRGGBBAA values of the file in order of first appearance, or nothing when
// there are more than `limit` of them. Throws AssetError like read_png_rgba. Keeps the decoded
// picture for the next take_png_rgba of the same path.
std::optional<std::vector<std::uint32_t>> distinct_rgba(const std::string& path, std::size_t limit);

}  // namespace fw
