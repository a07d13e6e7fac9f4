// What a start makes of the image and font files, made at build time (by
// programs/asset_pack_main.cpp) so that a start need not decode PNG or parse BDF. Every build
// ships it as assets.pack beside images/ and fonts/, and the framework reads it when it opens
// the window. A picture is kept as its own colours, in the order they first appear, and runs
// of them; a font as its glyphs. Neither depends on the palette: the palette scan takes a
// picture's colours from the pack, and the load matches just those colours.
//
// An entry is keyed by the hash and size of the bytes it was made from. The loaders still read
// every file, so a changed file is simply not found and is decoded as before: the pack can
// make a start faster, never different.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/bdf_reader.h"
#include "platform/framework/framework.h"
#include "platform/framework/png_reader.h"

namespace fw {

struct PackedPicture {
    // Runs of one colour are pairs of bytes: the colour's place in `colors`, the length - 1.
    // So a packed picture has at most 256 colours; one with more is not whole, and the pack
    // leaves it out.
    static constexpr std::size_t MaxColors = 256;
    explicit PackedPicture(const RgbaPicture& picture);
    PackedPicture() = default;

    // The picture with each colour replaced by the index given for it, place by place; the
    // second form writes it to `to`, which has room for width x height indices.
    std::vector<Index> expand(const std::vector<Index>& index_of_color) const;
    void expand(const std::vector<Index>& index_of_color, Index* to) const;
    bool whole() const;  // the runs cover the picture exactly and name only its colours

    int width = 0, height = 0;
    std::vector<std::uint32_t> colors;  // 0xRRGGBBAA
    std::string runs;
};

class AssetPack {
  public:
    static constexpr const char* File = "assets.pack";

    // The pack the loaders ask; empty (and so unused) until opened.
    static AssetPack& active();

    // False, leaving the pack empty, when the file is there but not a whole pack; `problem`
    // then says why. A missing file leaves it empty too: the files are decoded.
    bool open(const std::string& path, std::string& problem);
    bool decode(std::string_view bytes);
    std::string encode() const;

    void add(const std::string& file_bytes, PackedPicture picture);
    void add(const std::string& file_bytes, BdfFont font);

    // What the pack holds for the file at `path` as it is now, or null; an empty pack reads
    // nothing. The file is read once per start: several parts load one file, and under Wine
    // every read costs. A miss logs one line. Entries stay until the pack is cleared (fw::run
    // does, once everything is loaded). Throws AssetError when the file cannot be read.
    const PackedPicture* picture(const std::string& path);
    const BdfFont* font(const std::string& path);

    // Files asked for and not found, since the pack was filled.
    int misses() const { return misses_; }
    void clear();

  private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // hash and size of the file's bytes
    static Key key(const std::string& file_bytes);
    template <class Entry>
    const Entry* find(const std::map<Key, Entry>& entries,
                      std::map<std::string, const Entry*>& read, const std::string& path,
                      const std::string& kind, std::size_t max_size);

    std::map<Key, PackedPicture> pictures_;
    std::map<Key, BdfFont> fonts_;
    // The entry found for each file read so far, or null for a miss.
    std::map<std::string, const PackedPicture*> pictures_read_;
    std::map<std::string, const BdfFont*> fonts_read_;
    int misses_ = 0;
};

}  // namespace fw
