// Writes the current screen, through the current palette, as an RGB PNG: the golden frames
// and the pictures a failed comparison leaves behind.
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "platform/support/png_writer.h"

inline void save_screen_png(const std::string& path) {
    const fw::Image& shown = fw::screen();
    std::vector<std::uint32_t> rgb(shown.pixels().size());
    fw::screen_to_rgb(rgb.data());
    const std::vector<unsigned char> png =
        fw::PngWriter::encode(rgb.data(), shown.width(), shown.height());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
