/*
 * Fills an image with palette indices. A new image starts as all zeros, and load paints a PNG over
 * part of it, turning each RGBA pixel into the index that a matcher built from the current palette
 * returns for it.
 */
#include <algorithm>

#include "platform/framework/color_matcher.h"
#include "platform/framework/png_reader.h"

namespace fw {

namespace {
constexpr int MaxImageSide = 1 << 14;
}

Image::Image(int width, int height) : width_(width), height_(height) {
    // Negative sides have to be refused before the cast below, which would turn them into huge
    // counts.
    if (width < 0 || height < 0 || width > MaxImageSide || height > MaxImageSide) {
        throw std::invalid_argument("fw::Image: size out of range");
    }
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void Image::load(int x, int y, const std::string& png_path) {
    changing();
    const RgbaPicture picture = take_png_rgba(png_path);
    ColorMatcher matcher(palette());
    // Only the overlap is painted: with x = -3, x0 is 0 and each source row starts at its column
    // 3.
    const int x0 = std::max(0, x), x1 = std::min(width_, x + picture.width);
    const int y0 = std::max(0, y), y1 = std::min(height_, y + picture.height);
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* src =
            &picture.pixels[static_cast<std::size_t>(row - y) * picture.width + (x0 - x)];
        Index* dst = &pixels_[static_cast<std::size_t>(row) * width_ + x0];
        // Runs of one colour are common: look each run up once.
        std::uint32_t run_rgba = 0;
        Index run_index = matcher.index_of(run_rgba);
        for (int col = x0; col < x1; ++col, ++src) {
            if (*src != run_rgba) {
                run_rgba = *src;
                run_index = matcher.index_of(run_rgba);
            }
            *dst++ = run_index;
        }
    }
}

}  // namespace fw
