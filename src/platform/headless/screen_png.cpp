#include <vector>

#include "platform/framework.h"
#include "platform/headless/headless_backend.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fw {

void save_screen_png(const std::string& path) {
    const Image& shown = screen();
    std::vector<std::uint32_t> rgb(shown.pixels().size());
    screen_to_rgb(rgb.data());
    std::vector<unsigned char> bytes;
    bytes.reserve(rgb.size() * 3);
    for (const std::uint32_t c : rgb) {
        bytes.push_back(static_cast<unsigned char>(c >> 16));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
        bytes.push_back(static_cast<unsigned char>(c));
    }
    if (!stbi_write_png(path.c_str(), shown.width(), shown.height(), 3, bytes.data(),
                        shown.width() * 3)) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace fw
