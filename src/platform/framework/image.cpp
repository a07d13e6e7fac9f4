/*
 * Makes images of palette indices and fills them from PNG pictures. A load takes the picture from
 * the asset pack if it is there, else decodes the file; either way colours are matched against the
 * palette of that moment, and the indices stay as they are if the palette is replaced later.
 * Decoded pictures, and packed ones that do not cover the image exactly, are clipped by place.
 */
#include <algorithm>

#include "platform/framework/asset_pack.h"
#include "platform/framework/color_matcher.h"
#include "platform/framework/png_reader.h"

namespace fw {

namespace {
constexpr int MaxImageSide = 1 << 14;

std::vector<Index> matched(const RgbaPicture& picture, const std::vector<Color>& palette) {
    ColorMatcher matcher(palette);
    std::vector<Index> indexed;
    indexed.reserve(picture.pixels.size());
    // Runs of one colour are common: look each run up once.
    std::uint32_t run_rgba = 0;
    // Looked up ahead because a picture that starts with value 0 does not enter the branch below.
    Index run_index = matcher.index_of(run_rgba);
    for (const std::uint32_t rgba : picture.pixels) {
        if (rgba != run_rgba) {
            run_rgba = rgba;
            run_index = matcher.index_of(rgba);
        }
        indexed.push_back(run_index);
    }
    return indexed;
}
}  // namespace

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > MaxImageSide || height > MaxImageSide) {
        throw std::invalid_argument("fw::Image: size out of range");
    }
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void Image::load(int x, int y, const std::string& png_path) {
    // Pending draws must be painted from the old pixels before any are overwritten.
    changing();
    if (const PackedPicture* packed = AssetPack::active().picture(png_path)) {
        // A packed picture needs only its own few colours matched.
        ColorMatcher matcher(palette());
        std::vector<Index> index_of_color;
        for (const std::uint32_t rgba : packed->colors)
            index_of_color.push_back(matcher.index_of(rgba));
        // The usual load, a picture into an image of its own size, goes straight into place.
        if (x == 0 && y == 0 && packed->width == width_ && packed->height == height_) {
            packed->expand(index_of_color, pixels_.data());
        } else {
            place(x, y, packed->width, packed->height, packed->expand(index_of_color));
        }
        return;
    }
    const RgbaPicture picture = take_png_rgba(png_path);
    place(x, y, picture.width, picture.height, matched(picture, palette()));
}

void Image::place(int x, int y, int width, int height, const std::vector<Index>& pixels) {
    const int x0 = std::max(0, x), x1 = std::min(width_, x + width);
    const int y0 = std::max(0, y), y1 = std::min(height_, y + height);
    // An empty row range just ends the loop, but an empty column range would give the copy a
    // negative length.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        // At x = -3, a picture 10 wide in an image 8 wide gives x0 = 0 and x1 = 7: seven pixels
        // from source column 3.
        const Index* src = &pixels[static_cast<std::size_t>(row - y) * width + (x0 - x)];
        std::copy(src, src + (x1 - x0), &pixels_[static_cast<std::size_t>(row) * width_ + x0]);
    }
}

}  // namespace fw
