// Pictures, colour lists and fonts as the loaders made them from their files, kept so that a
// start can take them instead of decoding PNG and parsing BDF again. The browser build ships a
// pack made at build time (programs/asset_pack_main.cpp): decoding was most of its start.
//
// Each entry is keyed by the file's path and a hash of the bytes it was made from, and a
// picture also by a hash of the palette it was matched to. The loaders still read every file
// and hash it, so a changed file or palette is simply not found and is decoded as before: the
// pack can make a start faster, never different.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/framework/bdf_reader.h"
#include "platform/framework/framework.h"

namespace fw {

// A picture already matched to a palette, row by row.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<Index> pixels;
};

class AssetPack {
public:
    // The pack the loaders ask; empty (and so unused) until filled.
    static AssetPack& active();

    static std::uint64_t hash(const std::string& bytes);
    static std::uint64_t hash(const std::vector<Color>& palette);

    // Reads a pack file: encode()'s bytes compressed as one zlib stream. On a missing or
    // malformed file the pack stays empty, and `problem` says why.
    bool open(const std::string& path, std::string& problem);
    // False, leaving the pack empty, when the bytes are not a whole pack.
    bool decode(const std::string& bytes);
    std::string encode() const;

    // From now on every file a loader reads goes into the pack (for making one).
    void start_recording() { recording_ = true; }
    // Whether loaders should hash their files and ask: the pack is filled or recording.
    bool in_use() const { return recording_ || filled_; }
    // Files the loaders asked for and did not find, since the pack was filled.
    int misses() const { return misses_; }
    void clear();

    // What the pack holds for the file, if anything. Several parts may load one file, so
    // entries stay until the pack is cleared (fw::run does, once everything is loaded).
    bool find_picture(const std::string& path, std::uint64_t file_hash,
                      std::uint64_t palette_hash, IndexedPicture& out);
    bool find_colors(const std::string& path, std::uint64_t file_hash,
                     std::vector<std::uint32_t>& out);
    bool find_font(const std::string& path, std::uint64_t file_hash, BdfFont& out);

    // Keep what a loader made, while recording; otherwise nothing.
    void keep_picture(const std::string& path, std::uint64_t file_hash,
                      std::uint64_t palette_hash, const IndexedPicture& picture);
    void keep_colors(const std::string& path, std::uint64_t file_hash,
                     const std::vector<std::uint32_t>& colors);
    void keep_font(const std::string& path, std::uint64_t file_hash, const BdfFont& font);

private:
    using Key = std::tuple<std::string, std::uint64_t, std::uint64_t>;  // path, file, palette
    // A picture stays in its packed form, runs of one index, until a loader asks for it.
    struct PackedPicture {
        int width = 0;
        int height = 0;
        std::string runs;
    };

    bool found(bool hit, const std::string& path);

    std::map<Key, PackedPicture> pictures_;
    std::map<Key, std::vector<std::uint32_t>> colors_;
    std::map<Key, BdfFont> fonts_;
    bool recording_ = false;
    bool filled_ = false;
    int misses_ = 0;
};

}  // namespace fw
