/*
 * Saves what the screen shows as a PNG: the pixels become RGB values, are encoded in memory and
 * then go to the file.
 */
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"
#include "platform/support/png_writer.h"

namespace fw {

void save_screen_png(const std::string& path) {
    const Image& shown = screen();
    std::vector<std::uint32_t> rgb(shown.pixels().size());
    screen_to_rgb(rgb.data());
    const std::vector<unsigned char> png =
        PngWriter::encode(rgb.data(), shown.width(), shown.height());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The flush brings out write errors that the destructor would swallow; a failed open ends here
    // too.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace fw
