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
struct StbiFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// Pictures scanned but not yet loaded; each leaves as soon as it is taken.
std::map<std::string, RgbaPicture>& scanned_pictures() {
    static std::map<std::string, RgbaPicture> pictures;
    return pictures;
}
}  // namespace

namespace {
AssetError unreadable_png(const std::string& path, const std::string& reason) {
    return AssetError("cannot read PNG " + path + ": " + reason);
}

std::string stb_reason() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "corrupt or truncated";
}
}  // namespace

RgbaPicture read_png_rgba(const std::string& path) {
    const std::string file = read_asset_file(path, "PNG", MaxPngFileSize);
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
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
    std::unique_ptr<unsigned char, StbiFree> data(
        stbi_load_from_memory(bytes, size, &width, &height, &channels, 4));
    if (!data) throw unreadable_png(path, stb_reason());
    RgbaPicture picture{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * height;
    picture.pixels.resize(count);
    const unsigned char* p = data.get();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        picture.pixels[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                            (std::uint32_t{p[2]} << 8) | p[3];
    }
    return picture;
}

RgbaPicture take_png_rgba(const std::string& path) {
    auto& pictures = scanned_pictures();
    const auto found = pictures.find(path);
    if (found == pictures.end()) return read_png_rgba(path);
    RgbaPicture picture = std::move(found->second);
    pictures.erase(found);
    return picture;
}

namespace {
// Hashes of files scanned for the pack but not yet loaded.
std::map<std::string, std::uint64_t>& scanned_hashes() {
    static std::map<std::string, std::uint64_t> hashes;
    return hashes;
}

std::uint64_t png_file_hash(const std::string& path) {
    return AssetPack::hash(read_asset_file(path, "PNG", MaxPngFileSize));
}
}  // namespace

void forget_scanned_pngs() {
    scanned_pictures().clear();
    scanned_hashes().clear();
}

std::uint64_t take_png_file_hash(const std::string& path) {
    auto& hashes = scanned_hashes();
    const auto found = hashes.find(path);
    if (found == hashes.end()) return png_file_hash(path);
    const std::uint64_t hash = found->second;
    hashes.erase(found);
    return hash;
}

namespace {
// Up to limit + 1 values: one more than the limit is enough to refuse the picture.
std::vector<std::uint32_t> scan_distinct(const RgbaPicture& picture, std::size_t limit) {
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> values;
    // Pixel art runs in long spans of one colour; skipping repeats keeps the set lookups few.
    bool have_last = false;
    std::uint32_t last = 0;
    for (const std::uint32_t rgba : picture.pixels) {
        if (have_last && rgba == last) continue;
        have_last = true;
        last = rgba;
        if (!seen.insert(rgba).second) continue;
        values.push_back(rgba);
        if (values.size() > limit) break;
    }
    return values;
}

std::vector<std::uint32_t> scanned_distinct(const std::string& path, std::size_t limit) {
    return scan_distinct(scanned_pictures()[path] = read_png_rgba(path), limit);
}
}  // namespace

std::optional<std::vector<std::uint32_t>> distinct_rgba(const std::string& path,
                                                        std::size_t limit) {
    std::vector<std::uint32_t> values;
    AssetPack& pack = AssetPack::active();
    if (!pack.in_use()) {
        values = scanned_distinct(path, limit);
    } else {
        const std::uint64_t file = scanned_hashes()[path] = png_file_hash(path);
        if (!pack.find_colors(path, file, values)) {
            values = scanned_distinct(path, SIZE_MAX - 1);  // a pack holds them all
            pack.keep_colors(path, file, values);
        }
    }
    if (values.size() > limit) return std::nullopt;
    return values;
}

}  // namespace fw
