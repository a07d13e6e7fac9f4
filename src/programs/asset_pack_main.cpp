// A step of the browser build: starts the game once without a window, as the browser will
// start it, and writes every picture, colour list and font it loaded into the asset pack that
// the browser build ships beside the images and fonts (see asset_pack.h).
//   asset_pack <output file>     (run in the folder that holds images/ and fonts/)
#include <fstream>
#include <iostream>
#include <memory>

#include "game.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"
#include "platform/support/png_writer.h"
#include "sprite.h"

namespace {

// The game keeps a new save on start; this run must leave none anywhere.
class NoStore : public fw::KeyValueStore {
public:
    std::optional<std::string> get_item(const std::string&) override { return std::nullopt; }
    void set_item(const std::string&, const std::string&) override {}
    void remove_item(const std::string&) override {}
    std::vector<std::string> keys() override { return {}; }
};

// stb's best: the pack is made once per build and fetched by every player.
constexpr int PackQuality = 9;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: asset_pack <output file>" << std::endl;
        return 2;
    }
    try {
        auto backend = std::make_unique<fw::HeadlessBackend>();
        backend->set_key_value_store(std::make_unique<NoStore>());
        fw::set_backend(std::move(backend));
        fw::AssetPack& pack = fw::AssetPack::active();
        pack.start_recording();
        register_sprites();
        { App app(App::NoLoop{}); }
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
