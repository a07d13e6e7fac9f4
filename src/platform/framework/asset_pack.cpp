#include "platform/framework/asset_pack.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/framework/png_reader.h"
#include "platform/services/log.h"
#include "platform/services/whole_file.h"

#include <stb_image.h>

namespace fw {

namespace {

// "PURRPACK", then the format's version. A pack of another version is not read at all.
constexpr char Magic[] = "PURRPACK";
constexpr std::size_t MagicSize = sizeof(Magic) - 1;
constexpr unsigned char Version = 1;
// The shipped pack inflates to well under 1 MiB; this bounds a broken one.
constexpr std::size_t MaxPackFileSize = std::size_t{16} << 20;
constexpr int MaxInflatedSize = 64 << 20;

std::uint64_t fnv1a(std::uint64_t h, const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ULL;
    return h;
}
constexpr std::uint64_t FnvOffset = 0xCBF29CE484222325ULL;

class Writer {
public:
    void number(std::uint64_t n) {
        while (n >= 0x80) {
            out_ += static_cast<char>((n & 0x7F) | 0x80);
            n >>= 7;
        }
        out_ += static_cast<char>(n);
    }
    void signed_number(std::int64_t n) {
        number((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63));
    }
    void fixed(std::uint64_t n, int bytes) {
        for (int i = 0; i < bytes; ++i) out_ += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    void text(const std::string& s) {
        number(s.size());
        out_ += s;
    }
    void raw(const char* p, std::size_t n) { out_.append(p, n); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads what Writer wrote. Past the end, or on a number too long, it reads zeros and is
// marked bad from then on: the caller checks once, at the end. Nothing here throws, so the
// loop over a picture's runs stays a plain loop in the browser build too.
class Reader {
public:
    Reader(const char* data, std::size_t size) : p_(data), end_(data + size) {}
    explicit Reader(const std::string& in) : Reader(in.data(), in.size()) {}

    std::uint64_t number() noexcept {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64 && p_ < end_; shift += 7) {
            const auto byte = static_cast<unsigned char>(*p_++);
            n |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) return n;
        }
        bad_ = true;
        return 0;
    }
    // A count of things that take at least `each` bytes apiece: never more than the rest of
    // the pack could hold, so a broken count cannot ask for gigabytes.
    std::size_t count(std::size_t each) noexcept {
        const std::uint64_t n = number();
        if (n <= left() / each) return static_cast<std::size_t>(n);
        bad_ = true;
        return 0;
    }
    int small(int min, int max) noexcept {
        const std::uint64_t raw = number();
        const std::int64_t n = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
        if (n >= min && n <= max) return static_cast<int>(n);
        bad_ = true;
        return 0;
    }
    std::uint64_t fixed(int bytes) noexcept {
        if (left() < static_cast<std::size_t>(bytes)) {
            bad_ = true;
            p_ = end_;
            return 0;
        }
        std::uint64_t n = 0;
        for (int i = 0; i < bytes; ++i) n |= std::uint64_t{static_cast<unsigned char>(*p_++)} << (8 * i);
        return n;
    }
    std::string text() {
        const std::size_t n = count(1);
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    void expect(const char* want, std::size_t n) noexcept {
        if (left() < n || std::memcmp(p_, want, n) != 0) {
            bad_ = true;
            return;
        }
        p_ += n;
    }
    bool bad() const { return bad_; }
    bool done() const { return p_ == end_; }

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    const char* p_;
    const char* end_;
    bool bad_ = false;
};

// Pixel art is long runs of one index: each run is its index and its length.
std::string packed_runs(const std::vector<Index>& pixels) {
    Writer w;
    std::size_t i = 0;
    while (i < pixels.size()) {
        std::size_t length = 1;
        while (i + length < pixels.size() && pixels[i + length] == pixels[i]) ++length;
        w.number(pixels[i]);
        w.number(length);
        i += length;
    }
    return w.take();
}

// False when the runs do not cover exactly `size` pixels.
bool unpack_runs(const std::string& runs, Index* out, std::size_t size) noexcept {
    Reader r(runs);
    std::size_t filled = 0;
    while (!r.done()) {
        const std::uint64_t index = r.number();
        const std::uint64_t length = r.number();
        if (r.bad() || index > 0xFFFF || length > size - filled) return false;
        for (const Index* end = out + length; out != end; ++out) *out = static_cast<Index>(index);
        filled += static_cast<std::size_t>(length);
    }
    return filled == size;
}

void write_font(Writer& w, const BdfFont& font) {
    w.signed_number(font.ascent);
    w.signed_number(font.line_height);
    w.signed_number(font.default_advance);
    w.number(font.glyphs.size());
    for (const auto& [code, glyph] : font.glyphs) {
        w.number(code);
        for (const int n : {glyph.width, glyph.height, glyph.x_offset, glyph.y_offset, glyph.advance}) {
            w.signed_number(n);
        }
        w.number(glyph.rows.size());
        for (const std::uint32_t row : glyph.rows) w.fixed(row, 4);
    }
}

BdfFont read_font(Reader& r) {
    constexpr int Limit = 1 << 20;
    BdfFont font;
    font.ascent = r.small(-Limit, Limit);
    font.line_height = r.small(-Limit, Limit);
    font.default_advance = r.small(-Limit, Limit);
    for (std::size_t n = r.count(7); n > 0 && !r.bad(); --n) {
        const std::uint64_t code = r.number();
        Font::Glyph glyph;
        for (int* field : {&glyph.width, &glyph.height, &glyph.x_offset, &glyph.y_offset, &glyph.advance}) {
            *field = r.small(-Limit, Limit);
        }
        glyph.rows.resize(r.count(4));
        for (std::uint32_t& row : glyph.rows) row = static_cast<std::uint32_t>(r.fixed(4));
        if (code <= 0xFFFFFFFF) font.glyphs[static_cast<std::uint32_t>(code)] = std::move(glyph);
    }
    return font;
}

}  // namespace

AssetPack& AssetPack::active() {
    static AssetPack pack;
    return pack;
}

std::uint64_t AssetPack::hash(const std::string& bytes) {
    return fnv1a(FnvOffset, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::uint64_t AssetPack::hash(const std::vector<Color>& palette) {
    std::uint64_t h = FnvOffset;
    for (const Color color : palette) {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(color), static_cast<unsigned char>(color >> 8),
            static_cast<unsigned char>(color >> 16), static_cast<unsigned char>(color >> 24)};
        h = fnv1a(h, bytes, sizeof bytes);
    }
    return h;
}

void AssetPack::clear() {
    pictures_.clear();
    colors_.clear();
    fonts_.clear();
    recording_ = filled_ = false;
    misses_ = 0;
}

bool AssetPack::open(const std::string& path, std::string& problem) {
    clear();
    const WholeFileRead file = read_whole_file(path, MaxPackFileSize);
    if (file.problem != WholeFileRead::Problem::None) {
        problem = "cannot read " + path;
        return false;
    }
    int size = 0;
    const std::unique_ptr<char, decltype(&std::free)> inflated(
        stbi_zlib_decode_malloc_guesssize_headerflag(file.bytes.data(), static_cast<int>(file.bytes.size()),
                                                     static_cast<int>(file.bytes.size()) * 4, &size, 1),
        &std::free);
    if (!inflated || size > MaxInflatedSize || !decode(std::string(inflated.get(), size))) {
        problem = path + " is not a whole asset pack";
        return false;
    }
    return true;
}

bool AssetPack::decode(const std::string& bytes) {
    clear();
    Reader r(bytes);
    r.expect(Magic, MagicSize);
    if (r.fixed(1) != Version) return false;
    for (std::size_t n = r.count(20); n > 0 && !r.bad(); --n) {
        Key key{r.text(), r.fixed(8), r.fixed(8)};
        PackedPicture& picture = pictures_[std::move(key)];
        picture.width = r.small(0, MaxPngSide);
        picture.height = r.small(0, MaxPngSide);
        picture.runs = r.text();
    }
    for (std::size_t n = r.count(10); n > 0 && !r.bad(); --n) {
        Key key{r.text(), r.fixed(8), 0};
        std::vector<std::uint32_t>& colors = colors_[std::move(key)];
        colors.resize(r.count(4));
        for (std::uint32_t& rgba : colors) rgba = static_cast<std::uint32_t>(r.fixed(4));
    }
    for (std::size_t n = r.count(13); n > 0 && !r.bad(); --n) {
        Key key{r.text(), r.fixed(8), 0};
        fonts_[std::move(key)] = read_font(r);
    }
    if (r.bad() || !r.done()) {
        clear();
        return false;
    }
    filled_ = true;
    return true;
}

std::string AssetPack::encode() const {
    Writer w;
    w.raw(Magic, MagicSize);
    w.fixed(Version, 1);
    w.number(pictures_.size());
    for (const auto& [key, picture] : pictures_) {
        w.text(std::get<0>(key));
        w.fixed(std::get<1>(key), 8);
        w.fixed(std::get<2>(key), 8);
        w.signed_number(picture.width);
        w.signed_number(picture.height);
        w.text(picture.runs);
    }
    w.number(colors_.size());
    for (const auto& [key, colors] : colors_) {
        w.text(std::get<0>(key));
        w.fixed(std::get<1>(key), 8);
        w.number(colors.size());
        for (const std::uint32_t rgba : colors) w.fixed(rgba, 4);
    }
    w.number(fonts_.size());
    for (const auto& [key, font] : fonts_) {
        w.text(std::get<0>(key));
        w.fixed(std::get<1>(key), 8);
        write_font(w, font);
    }
    return w.take();
}

bool AssetPack::found(bool hit, const std::string& path) {
    if (!hit && filled_) {
        ++misses_;
        log_line("asset pack: " + path + " is not in it, decoding the file");
    }
    return hit;
}

bool AssetPack::find_picture(const std::string& path, std::uint64_t file_hash,
                             std::uint64_t palette_hash, IndexedPicture& out) {
    const auto kept = pictures_.find(Key{path, file_hash, palette_hash});
    if (!found(kept != pictures_.end(), path)) return false;
    const PackedPicture& packed = kept->second;
    out.width = packed.width;
    out.height = packed.height;
    out.pixels.resize(static_cast<std::size_t>(packed.width) * packed.height);
    if (unpack_runs(packed.runs, out.pixels.data(), out.pixels.size())) return true;
    ++misses_;
    log_line("asset pack: the runs of " + path + " are damaged, decoding the file");
    return false;
}

bool AssetPack::find_colors(const std::string& path, std::uint64_t file_hash,
                            std::vector<std::uint32_t>& out) {
    const auto kept = colors_.find(Key{path, file_hash, 0});
    if (!found(kept != colors_.end(), path)) return false;
    out = kept->second;
    return true;
}

bool AssetPack::find_font(const std::string& path, std::uint64_t file_hash, BdfFont& out) {
    const auto kept = fonts_.find(Key{path, file_hash, 0});
    if (!found(kept != fonts_.end(), path)) return false;
    out = kept->second;
    return true;
}

void AssetPack::keep_picture(const std::string& path, std::uint64_t file_hash,
                             std::uint64_t palette_hash, const IndexedPicture& picture) {
    if (!recording_) return;
    pictures_.emplace(Key{path, file_hash, palette_hash},
                      PackedPicture{picture.width, picture.height, packed_runs(picture.pixels)});
}

void AssetPack::keep_colors(const std::string& path, std::uint64_t file_hash,
                            const std::vector<std::uint32_t>& colors) {
    if (recording_) colors_.emplace(Key{path, file_hash, 0}, colors);
}

void AssetPack::keep_font(const std::string& path, std::uint64_t file_hash, const BdfFont& font) {
    if (recording_) fonts_.emplace(Key{path, file_hash, 0}, font);
}

}  // namespace fw
