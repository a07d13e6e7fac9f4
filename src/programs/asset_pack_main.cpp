// A build step of every build: decodes the given image and font files as a start would and
// writes the asset pack that ships beside them (see asset_pack.h).
//   purrholm_asset_pack <output file> <file>...   (paths as the game opens them: images/...)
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: purrholm_asset_pack <output file> <file>..." << std::endl;
        return 2;
    }
    try {
        fw::AssetPack pack;
        for (int i = 2; i < argc; ++i) pack_file(pack, argv[i]);
        const std::string body = pack.encode();
        const auto packed = fw::PngWriter::zlib({body.begin(), body.end()}, PackQuality);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        out.close();
        if (!out) {
            std::cerr << "asset_pack: cannot write " << argv[1] << std::endl;
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "asset_pack: " << e.what() << std::endl;
        return 1;
    }
}
