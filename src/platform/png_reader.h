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

// The distinct 0xRRGGBBAA values of the file in order of first appearance, or nothing when
// there are more than `limit` of them. Throws AssetError like read_png_rgba.
std::optional<std::vector<std::uint32_t>> distinct_rgba(const std::string& path, std::size_t limit);

}  // namespace fw
