#include <algorithm>

#include "platform/framework/asset_pack.h"
#include "platform/framework/color_matcher.h"
#include "platform/framework/png_reader.h"

namespace fw {

namespace {
constexpr int MaxImageSide = 1 << 14;

IndexedPicture matched(const RgbaPicture& picture, const std::vector<Color>& palette) {
    ColorMatcher matcher(palette);
    IndexedPicture indexed{picture.width, picture.height, {}};
    indexed.pixels.reserve(picture.pixels.size());
    // Runs of one colour are common: look each run up once.
    std::uint32_t run_rgba = 0;
    Index run_index = matcher.index_of(run_rgba);
    for (const std::uint32_t rgba : picture.pixels) {
        if (rgba != run_rgba) {
            run_rgba = rgba;
            run_index = matcher.index_of(rgba);
        }
        indexed.pixels.push_back(run_index);
    }
    return indexed;
}

IndexedPicture indexed_png(const std::string& path, const std::vector<Color>& palette) {
    AssetPack& pack = AssetPack::active();
    if (!pack.in_use()) return matched(take_png_rgba(path), palette);
    const std::uint64_t file = take_png_file_hash(path);
    const std::uint64_t colors = AssetPack::hash(palette);
    IndexedPicture picture;
    if (pack.find_picture(path, file, colors, picture)) return picture;
    picture = matched(take_png_rgba(path), palette);
    pack.keep_picture(path, file, colors, picture);
    return picture;
}
}  // namespace

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > MaxImageSide || height > MaxImageSide) {
        throw std::invalid_argument("fw::Image: size out of range");
    }
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void Image::load(int x, int y, const std::string& png_path) {
    changing();
    const IndexedPicture picture = indexed_png(png_path, palette());
    const int x0 = std::max(0, x), x1 = std::min(width_, x + picture.width);
    const int y0 = std::max(0, y), y1 = std::min(height_, y + picture.height);
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const Index* src =
            &picture.pixels[static_cast<std::size_t>(row - y) * picture.width + (x0 - x)];
        std::copy(src, src + (x1 - x0), &pixels_[static_cast<std::size_t>(row) * width_ + x0]);
    }
}

}  // namespace fw
