// Writes pictures as PNG files: screenshots and the pictures tests compare.
#pragma once

#include <cstdint>
#include <vector>

namespace fw {

class PngWriter {
  public:
    // The picture (0xRRGGBB, row by row) enlarged by a whole-number scale without smoothing,
    // as the bytes of a PNG file: palette-indexed when it has at most 256 colours (a frame of
    // the game always has), RGB otherwise.
    static std::vector<unsigned char> encode(const std::uint32_t* rgb, int width, int height,
                                             int scale = 1);
};

}  // namespace fw
