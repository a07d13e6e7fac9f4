// A build step of every build: decodes the given image and font files as a start would and
// writes the asset pack that ships beside them (see asset_pack.h), as one zlib stream.
//   purrholm_asset_pack [--deflate] <output file> <file>...   (paths as the game opens them)
// The browser fetches its pack, which --deflate makes six times smaller. A desktop start reads
// it from the disk, where inflating it would be the largest part of loading: there its blocks
// are stored as they are, which inflates at the speed of a copy.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "platform/framework/asset_file.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/bdf_reader.h"
#include "platform/framework/png_reader.h"
#include "platform/support/png_writer.h"

namespace {

constexpr std::size_t MaxAssetFileSize = std::size_t{64} << 20;
// stb's best: the pack is made once per build and fetched by every browser.
constexpr int PackQuality = 9;
constexpr std::size_t MaxStoredBlock = 65535;

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void pack_file(fw::AssetPack& pack, const std::string& path) {
    const std::string bytes = fw::read_asset_file(path, "asset", MaxAssetFileSize);
    if (ends_with(path, ".bdf")) {
        pack.add(bytes, fw::BdfReader::read(bytes, path));
    } else if (ends_with(path, ".png")) {
        fw::PackedPicture picture(fw::decode_png(path, bytes));
        if (picture.whole()) {
            pack.add(bytes, std::move(picture));
        } else {
            std::cerr << "asset_pack: " << path << " has more colours than a pack entry holds; "
                      << "the game decodes it at every start" << std::endl;
        }
    }
}

// zlib's framing (RFC 1950) around deflate blocks stored as they are (RFC 1951).
std::vector<unsigned char> stored_zlib(const std::string& body) {
    std::vector<unsigned char> out{0x78, 0x01};
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t n = std::min(MaxStoredBlock, body.size() - at);
        out.push_back(at + n == body.size() ? 1 : 0);  // the last block, stored
        for (const std::size_t word : {n, ~n}) {
            out.push_back(static_cast<unsigned char>(word & 0xFF));
            out.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
        }
        out.insert(out.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                   body.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (const char c : body) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(((b << 16 | a) >> shift) & 0xFF));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool deflate = argc > 1 && std::string(argv[1]) == "--deflate";
    const int first = deflate ? 2 : 1;
    if (argc <= first) {
        std::cerr << "usage: purrholm_asset_pack [--deflate] <output file> <file>..." << std::endl;
        return 2;
    }
    const char* output = argv[first];
    try {
        fw::AssetPack pack;
        for (int i = first + 1; i < argc; ++i) pack_file(pack, argv[i]);
        const std::string body = pack.encode();
        const auto packed = deflate ? fw::PngWriter::zlib({body.begin(), body.end()}, PackQuality)
                                    : stored_zlib(body);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        out.close();
        if (!out) {
            std::cerr << "asset_pack: cannot write " << output << std::endl;
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "asset_pack: " << e.what() << std::endl;
        return 1;
    }
}
