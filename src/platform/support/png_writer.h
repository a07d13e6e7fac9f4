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

    // The bytes as one zlib stream, the way a PNG holds its pixels. Higher qualities (stb's
    // scale) pack tighter for much more time.
    static constexpr int QuickQuality = 5;
    static std::vector<unsigned char> zlib(std::vector<unsigned char> raw, int quality = QuickQuality);
};

}  // namespace fw
