/*
 * Turns a packed RGB picture into a complete PNG file in memory. The encoder first gathers the
 * distinct colours, and whether that index comes back filled or empty decides everything after it:
 * one palette byte per pixel or three RGB bytes, the colour type in the header, and whether a
 * palette chunk is written. Enlargement happens while the scanlines are built, so the compressor
 * sees the full-size picture, mostly as runs of zeros. The stb library supplies only the deflate
 * step and the CRC; the chunks are assembled here.
 */
#include "platform/support/png_writer.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fw {

namespace {
constexpr int MaxIndexedColors = 256;
constexpr unsigned char FilterNone = 0;
constexpr unsigned char FilterUp = 2;  // a row that repeats the one above becomes all zeros
constexpr unsigned char ColorTypeRgb = 2;
constexpr unsigned char ColorTypeIndexed = 3;

using Bytes = std::vector<unsigned char>;

void put_u32(Bytes& out, std::uint32_t v) {
    // Most significant byte first, as PNG stores its integers: 0x00000102 goes out as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void put_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, stbiw__crc32(out.data() + start, static_cast<int>(out.size() - start)));
}

// Each colour's palette index in order of first appearance; empty when there are too many.
std::unordered_map<std::uint32_t, int> index_colors(const std::uint32_t* rgb, std::size_t count,
                                                    Bytes& palette) {
    std::unordered_map<std::uint32_t, int> index;
    for (std::size_t i = 0; i < count; ++i) {
        // The top byte is dropped, so pixels that differ only there share one palette entry;
        // scanlines() must mask the same way for its lookup to succeed.
        const std::uint32_t c = rgb[i] & 0xFFFFFF;
        if (index.count(c)) continue;
        // Reached only by a 257th distinct colour. The palette already holds 768 bytes by then,
        // which encode() ignores when the index is empty.
        if (static_cast<int>(index.size()) == MaxIndexedColors) return {};
        index.emplace(c, static_cast<int>(index.size()));
        for (int shift = 16; shift >= 0; shift -= 8)
            palette.push_back(static_cast<unsigned char>(c >> shift));
    }
    return index;
}

// The filtered scanlines: each source row once with filter None, then scale - 1 copies of it
// that filter Up turns into zeros.
Bytes scanlines(const std::uint32_t* rgb, int width, int height, int scale,
                const std::unordered_map<std::uint32_t, int>& index) {
    const int channels = index.empty() ? 3 : 1;
    // A width of 3 at scale 4 gives 12 bytes indexed or 36 in RGB; the filter byte that starts
    // each row is extra.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * scale * channels;
    Bytes out;
    out.reserve((row_bytes + 1) * height * scale);
    for (int y = 0; y < height; ++y) {
        out.push_back(FilterNone);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
            for (int k = 0; k < scale; ++k) {
                if (channels == 1) {
                    out.push_back(static_cast<unsigned char>(index.at(c)));
                } else {
                    out.push_back(static_cast<unsigned char>(c >> 16));
                    out.push_back(static_cast<unsigned char>(c >> 8));
                    out.push_back(static_cast<unsigned char>(c));
                }
            }
        }
        for (int k = 1; k < scale; ++k) {
            // Up adds the byte above to each stored byte, so zeros reproduce the previous row
            // exactly. At scale 4, one full row is followed by three of these.
            out.push_back(FilterUp);
            out.insert(out.end(), row_bytes, 0);
        }
    }
    return out;
}

}  // namespace

std::vector<unsigned char> PngWriter::zlib(std::vector<unsigned char> raw, int quality) {
    int size = 0;
    unsigned char* packed = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &size, quality);
    if (!packed) throw std::runtime_error("out of memory compressing");
    Bytes out(packed, packed + size);
    std::free(packed);
    return out;
}

std::vector<unsigned char> PngWriter::encode(const std::uint32_t* rgb, int width, int height,
                                             int scale) {
    // At least one pixel also means an empty index can only stand for too many colours.
    if (width <= 0 || height <= 0 || scale <= 0)
        throw std::invalid_argument("PngWriter: empty picture");
    Bytes palette;
    const auto index = index_colors(rgb, static_cast<std::size_t>(width) * height, palette);
    Bytes raw = scanlines(rgb, width, height, scale, index);

    Bytes header;
    put_u32(header, static_cast<std::uint32_t>(width * scale));
    put_u32(header, static_cast<std::uint32_t>(height * scale));
    header.push_back(8);  // bits per sample
    header.push_back(index.empty() ? ColorTypeRgb : ColorTypeIndexed);
    header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filters, not interlaced

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(png, "IHDR", header);
    if (!index.empty()) put_chunk(png, "PLTE", palette);
    put_chunk(png, "IDAT", zlib(std::move(raw)));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace fw
