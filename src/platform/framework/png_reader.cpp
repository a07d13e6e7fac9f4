/*
 * Decodes PNG data into RGBA pixels through stb_image and collects a picture's distinct colours. A
 * colour scan of a file outside the asset pack leaves its decoded picture in a map keyed by path;
 * a later take moves it out instead of decoding again. The map is shared by the whole process and
 * has no lock, so calls that touch it must not overlap.
 */
#include "platform/framework/png_reader.h"

#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

#include "platform/framework/asset_file.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/framework.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace fw {

namespace {
// Pictures scanned but not yet loaded; each leaves as soon as it is taken.
std::map<std::string, RgbaPicture>& scanned_pictures() {
    static std::map<std::string, RgbaPicture> pictures;
    return pictures;
}

AssetError unreadable_png(const std::string& path, const std::string& reason) {
    return AssetError("cannot read PNG " + path + ": " + reason);
}

std::string stb_reason() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "corrupt or truncated";
}
}  // namespace

RgbaPicture read_png_rgba(const std::string& path) {
    return decode_png(path, read_asset_file(path, "PNG", MaxPngFileSize));
}

RgbaPicture decode_png(const std::string& path, const std::string& file) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    // stb_image takes the length as an int. read_png_rgba passes MaxPngFileSize along with the
    // read; another caller must keep its data within an int itself.
    const int size = static_cast<int>(file.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
        throw unreadable_png(path, stb_reason());
    }
    if (width > MaxPngSide || height > MaxPngSide) {
        throw unreadable_png(path, std::to_string(width) + "x" + std::to_string(height) +
                                       " pixels, more than the " + std::to_string(MaxPngSide) +
                                       "x" + std::to_string(MaxPngSide) + " the game can use");
    }
    // The 4 asks for four channels whatever the file stores, so a picture without alpha comes out
    // opaque. The pointer frees stb_image's buffer even if the resize below throws.
    const std::unique_ptr<unsigned char, decltype(&stbi_image_free)> data(
        stbi_load_from_memory(bytes, size, &width, &height, &channels, 4), &stbi_image_free);
    if (!data) throw unreadable_png(path, stb_reason());
    RgbaPicture picture{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * height;
    picture.pixels.resize(count);
    const unsigned char* p = data.get();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        // Shifting gives the same value on any byte order: bytes 12 34 56 FF become 0x123456FF.
        picture.pixels[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                            (std::uint32_t{p[2]} << 8) | p[3];
    }
    return picture;
}

RgbaPicture take_png_rgba(const std::string& path) {
    auto& pictures = scanned_pictures();
    const auto found = pictures.find(path);
    if (found == pictures.end()) return read_png_rgba(path);
    // Moved out before the erase destroys the entry; a second take of the same path reads the file
    // again.
    RgbaPicture picture = std::move(found->second);
    pictures.erase(found);
    return picture;
}

void forget_scanned_pngs() {
    scanned_pictures().clear();
}

namespace {
// Up to limit + 1 values: one more than the limit is enough to refuse the picture.
std::vector<std::uint32_t> scan_distinct(const RgbaPicture& picture, std::size_t limit) {
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> values;
    const std::vector<std::uint32_t>& pixels = picture.pixels;
    for (std::size_t i = 0; i < pixels.size() && values.size() <= limit; ++i) {
        // Pixel art runs in long spans of one colour; skipping repeats keeps the set lookups few.
        if ((i > 0 && pixels[i] == pixels[i - 1]) || !seen.insert(pixels[i]).second) continue;
        values.push_back(pixels[i]);
    }
    return values;
}
}  // namespace

std::optional<std::vector<std::uint32_t>> distinct_rgba(const std::string& path,
                                                        std::size_t limit) {
    std::vector<std::uint32_t> values;
    // A packed picture brings its colour list along, so nothing is decoded or kept in the map
    // here.
    if (const PackedPicture* packed = AssetPack::active().picture(path)) {
        values = packed->colors;
    } else {
        // The right side of the assignment runs first, so a file that cannot be read throws before
        // the map gains an empty picture under its path.
        values = scan_distinct(scanned_pictures()[path] = read_png_rgba(path), limit);
    }
    if (values.size() > limit) return std::nullopt;
    return values;
}

}  // namespace fw
