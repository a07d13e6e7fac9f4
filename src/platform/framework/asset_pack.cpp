#include "platform/framework/asset_pack.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/framework/asset_file.h"
#include "platform/services/fnv1a.h"
#include "platform/services/log.h"
#include "platform/services/whole_file.h"

namespace fw {

namespace {

// "PURRPACK" and the format's version; then every number little-endian and of fixed width.
// A pack of another version is not read at all. The file is all that as one zlib stream,
// deflated for the browser, which fetches it, and stored for a desktop, which reads it from
// its disk (programs/asset_pack_main.cpp).
constexpr char Magic[] = "PURRPACK";
constexpr std::uint32_t Version = 2;
// The shipped pack inflates to a few hundred KiB; these bound a broken one.
constexpr std::size_t MaxPackFileSize = std::size_t{16} << 20;
constexpr int MaxInflatedSize = 64 << 20;

// An int goes as its low four bytes, as a reader's i32 reads it back.
class Writer {
  public:
    void put(std::uint64_t n, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    std::string out;
};

// Past the end it reads zeros and is bad from then on: the caller checks once, at the end.
class Reader {
  public:
    explicit Reader(std::string_view in) : p_(in.data()), end_(in.data() + in.size()) {}
    std::uint64_t get(int bytes) {
        if (left() < static_cast<std::size_t>(bytes)) return spoil();
        std::uint64_t n = 0;
        for (int i = 0; i < bytes; ++i)
            n |= std::uint64_t{static_cast<unsigned char>(*p_++)} << (8 * i);
        return n;
    }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    int i32(int min, int max) {
        const auto n = static_cast<std::int32_t>(u32());
        return n >= min && n <= max ? n : static_cast<int>(spoil());
    }
    // A count of things of at least `each` bytes: never more than the rest could hold.
    std::size_t count(std::size_t each) {
        const std::uint32_t n = u32();
        return n <= left() / each ? n : spoil();
    }
    std::string bytes(std::size_t n) {
        if (left() < n) {
            spoil();
            return {};
        }
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    bool whole() const { return !bad_ && p_ == end_; }
    bool bad() const { return bad_; }
    std::uint32_t spoil() {
        bad_ = true;
        p_ = end_;
        return 0;
    }

  private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    const char* p_;
    const char* end_;
    bool bad_ = false;
};

void write_picture(Writer& w, const PackedPicture& picture) {
    for (const std::uint64_t n : {picture.width, picture.height}) w.put(n, 4);
    w.put(picture.colors.size(), 4);
    for (const std::uint32_t rgba : picture.colors) w.put(rgba, 4);
    w.put(picture.runs.size(), 4);
    w.out += picture.runs;
}

PackedPicture read_picture(Reader& r) {
    PackedPicture picture;
    picture.width = r.i32(0, MaxPngSide);
    picture.height = r.i32(0, MaxPngSide);
    picture.colors.resize(r.count(4));
    for (std::uint32_t& rgba : picture.colors) rgba = r.u32();
    picture.runs = r.bytes(r.count(1));
    return picture;
}

void write_font(Writer& w, const BdfFont& font) {
    for (const int n : {font.ascent, font.line_height, font.default_advance}) w.put(n, 4);
    w.put(font.glyphs.size(), 4);
    // In code order, so that one font always packs to the same bytes.
    std::map<std::uint32_t, const Font::Glyph*> ordered;
    for (const auto& [code, glyph] : font.glyphs) ordered[code] = &glyph;
    for (const auto& [code, glyph] : ordered) {
        w.put(code, 4);
        for (const int n :
             {glyph->width, glyph->height, glyph->x_offset, glyph->y_offset, glyph->advance})
            w.put(n, 4);
        for (const std::uint32_t row : glyph->rows) w.put(row, 4);
    }
}

BdfFont read_font(Reader& r) {
    constexpr int Limit = BdfReader::MaxOffset;
    BdfFont font;
    font.ascent = r.i32(-Limit, Limit);
    font.line_height = r.i32(-Limit, Limit);
    font.default_advance = r.i32(-Limit, Limit);
    for (std::size_t n = r.count(24); n > 0 && !r.bad(); --n) {
        Font::Glyph& glyph = font.glyphs[r.u32()];
        glyph.width = r.i32(0, BdfReader::MaxGlyphWidth);
        glyph.height = r.i32(0, BdfReader::MaxGlyphHeight);
        glyph.x_offset = r.i32(-Limit, Limit);
        glyph.y_offset = r.i32(-Limit, Limit);
        glyph.advance = r.i32(-Limit, Limit);
        glyph.rows.resize(static_cast<std::size_t>(glyph.height));
        for (std::uint32_t& row : glyph.rows) row = r.u32();
    }
    return font;
}

}  // namespace

PackedPicture::PackedPicture(const RgbaPicture& picture)
    : width(picture.width), height(picture.height) {
    std::unordered_map<std::uint32_t, std::size_t> place;
    const std::vector<std::uint32_t>& pixels = picture.pixels;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t length = 1;
        while (length < 256 && i + length < pixels.size() && pixels[i + length] == pixels[i])
            ++length;
        const auto [found, added] = place.emplace(pixels[i], colors.size());
        if (added) colors.push_back(pixels[i]);
        runs += static_cast<char>(found->second);
        runs += static_cast<char>(length - 1);
        i += length;
    }
}

// Most runs are short, and filling each one index by index was most of a start's loading. So
// a run is written in whole blocks, the last of which runs over into the place of the next
// run, which then overwrites it; only where the blocks would pass the picture's end is a run
// filled index by index.
void PackedPicture::expand(const std::vector<Index>& index_of_color, Index* to) const {
    constexpr std::size_t Block = 16;
    Index* const end = to + static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        const Index index = index_of_color[static_cast<unsigned char>(runs[i])];
        const std::size_t length = static_cast<unsigned char>(runs[i + 1]) + 1u;
        if (static_cast<std::size_t>(end - to) < (length + Block - 1) / Block * Block) {
            std::fill_n(to, length, index);
        } else {
            Index block[Block];
            std::fill_n(block, Block, index);
            for (std::size_t done = 0; done < length; done += Block)
                std::memcpy(to + done, block, sizeof block);
        }
        to += length;
    }
}

std::vector<Index> PackedPicture::expand(const std::vector<Index>& index_of_color) const {
    std::vector<Index> out(static_cast<std::size_t>(width) * height);
    expand(index_of_color, out.data());
    return out;
}

// Every picture of the pack is checked at every start, so in one pass without a branch per run.
bool PackedPicture::whole() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(runs.data());
    std::size_t covered = runs.size() / 2;
    unsigned char highest_color = 0;
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        highest_color = std::max(highest_color, bytes[i]);
        covered += bytes[i + 1];
    }
    return runs.size() % 2 == 0 && colors.size() <= MaxColors &&
           (runs.empty() || highest_color < colors.size()) &&
           covered == static_cast<std::size_t>(width) * height;
}

AssetPack& AssetPack::active() {
    static AssetPack pack;
    return pack;
}

AssetPack::Key AssetPack::key(const std::string& file_bytes) {
    Fnv1a hash;
    hash.add(file_bytes);
    return {hash.value(), file_bytes.size()};
}

void AssetPack::clear() {
    pictures_.clear();
    fonts_.clear();
    pictures_read_.clear();
    fonts_read_.clear();
    misses_ = 0;
}

bool AssetPack::open(const std::string& path, std::string& problem) {
    clear();
    const WholeFileRead file = read_whole_file(path, MaxPackFileSize);
    if (file.problem == WholeFileRead::Problem::CannotOpen) return true;
    int size = 0;
    const std::unique_ptr<char, decltype(&std::free)> inflated(
        file.problem != WholeFileRead::Problem::None
            ? nullptr
            : stbi_zlib_decode_malloc_guesssize_headerflag(
                  file.bytes.data(), static_cast<int>(file.bytes.size()),
                  static_cast<int>(file.bytes.size()) * 8, &size, 1),
        &std::free);
    if (inflated && size <= MaxInflatedSize && decode(std::string_view(inflated.get(), size)))
        return true;
    problem = path + " is not a whole asset pack";
    return false;
}

bool AssetPack::decode(std::string_view bytes) {
    clear();
    Reader r(bytes);
    if (r.bytes(sizeof Magic - 1) != Magic || r.u32() != Version) return false;
    for (std::size_t n = r.count(28); n > 0 && !r.bad(); --n) {
        const Key k{r.get(8), r.get(8)};
        PackedPicture& picture = pictures_[k] = read_picture(r);
        if (!picture.whole()) r.spoil();
    }
    for (std::size_t n = r.count(32); n > 0 && !r.bad(); --n) {
        const Key k{r.get(8), r.get(8)};
        fonts_[k] = read_font(r);
    }
    if (r.whole()) return true;
    clear();
    return false;
}

std::string AssetPack::encode() const {
    Writer w;
    w.out = Magic;
    w.put(Version, 4);
    w.put(pictures_.size(), 4);
    for (const auto& [k, picture] : pictures_) {
        for (const std::uint64_t n : {k.first, k.second}) w.put(n, 8);
        write_picture(w, picture);
    }
    w.put(fonts_.size(), 4);
    for (const auto& [k, font] : fonts_) {
        for (const std::uint64_t n : {k.first, k.second}) w.put(n, 8);
        write_font(w, font);
    }
    return std::move(w.out);
}

void AssetPack::add(const std::string& file_bytes, PackedPicture picture) {
    pictures_[key(file_bytes)] = std::move(picture);
}

void AssetPack::add(const std::string& file_bytes, BdfFont font) {
    fonts_[key(file_bytes)] = std::move(font);
}

template <class Entry>
const Entry* AssetPack::find(const std::map<Key, Entry>& entries,
                             std::map<std::string, const Entry*>& read, const std::string& path,
                             const std::string& kind, std::size_t max_size) {
    if (pictures_.empty() && fonts_.empty()) return nullptr;
    const auto known = read.find(path);
    if (known != read.end()) return known->second;
    const auto kept = entries.find(key(read_asset_file(path, kind, max_size)));
    const Entry* entry = kept == entries.end() ? nullptr : &kept->second;
    if (!entry) {
        ++misses_;
        log_line("asset pack: " + path + " is not in it, decoding the file");
    }
    return read[path] = entry;
}

const PackedPicture* AssetPack::picture(const std::string& path) {
    return find(pictures_, pictures_read_, path, "PNG", MaxPngFileSize);
}

const BdfFont* AssetPack::font(const std::string& path) {
    return find(fonts_, fonts_read_, path, "BDF font", BdfReader::MaxFileSize);
}

}  // namespace fw
