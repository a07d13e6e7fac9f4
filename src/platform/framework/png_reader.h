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

// The largest picture side decoded. The game's widest image is a 1440-pixel sprite sheet on a
// 320x240 screen; 4096 leaves room for wider sheets while a decoded picture stays within 64 MiB,
// where a forged header would ask for gigabytes before a single pixel is checked.
constexpr int MaxPngSide = 4096;
// A PNG of MaxPngSide squared, stored without any compression, is a little smaller.
constexpr std::size_t MaxPngFileSize = std::size_t{64} << 20;

// Throws AssetError naming the path when the file is missing, not a regular file, not a
// readable PNG, or larger than MaxPngSide in either direction (checked before decoding).
RgbaPicture read_png_rgba(const std::string& path);
// The same for the file's bytes, already read; `path` names it in the error.
RgbaPicture decode_png(const std::string& path, const std::string& file);

// Like read_png_rgba, but hands over a picture that distinct_rgba already decoded, if any.
// Start-up scans the palette images and then loads the same files, so each is decoded once.
RgbaPicture take_png_rgba(const std::string& path);
void forget_scanned_pngs();

// The distinct 0xRRGGBBAA values of the file in order of first appearance, or nothing when
// there are more than `limit` of them: from the asset pack when it holds the file, else
// decoded (and the picture kept for the next take_png_rgba of the same path). Throws
// AssetError like read_png_rgba.
std::optional<std::vector<std::uint32_t>> distinct_rgba(const std::string& path, std::size_t limit);

}  // namespace fw
