/*
 * Decodes the PNG pictures built into the program and gives them to the window in two steps.
 * Pictures that decode join a list in order of size, so its last entry is the largest; SDL gets
 * that one, then the window system gets the whole list.
 */
#include "platform/sdl/window_icon.h"

#include <stb_image.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl/window_system.h"

namespace fw {

namespace {
IconPicture decode(const unsigned char* png, std::size_t size) {
    IconPicture icon;
    if (size == 0) return icon;
    int channels = 0;
    // Asking for 4 channels makes every pixel RGBA, even in a PNG without alpha; the step of 4
    // below relies on it.
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load_from_memory(png, static_cast<int>(size), &icon.width, &icon.height, &channels, 4),
        stbi_image_free);
    if (!rgba) return IconPicture{};
    const unsigned char* p = rgba.get();
    icon.argb.resize(static_cast<std::size_t>(icon.width) * icon.height);
    for (std::uint32_t& pixel : icon.argb) {
        // Widening before the shift by 24 avoids signed overflow. Bytes 11 22 33 FF in memory
        // become 0xFF112233.
        pixel =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        p += 4;
    }
    return icon;
}

struct EmbeddedPng {
    const unsigned char* bytes;
    std::size_t size;
};

// Smallest first: the largest, last, is the one SDL itself gets.
const EmbeddedPng WindowIcons[] = {{purrholm_window_icon_16_png, purrholm_window_icon_16_png_size},
                                   {purrholm_window_icon_24_png, purrholm_window_icon_24_png_size},
                                   {purrholm_window_icon_32_png, purrholm_window_icon_32_png_size},
                                   {purrholm_window_icon_48_png, purrholm_window_icon_48_png_size},
                                   {purrholm_window_icon_64_png, purrholm_window_icon_64_png_size}};
}  // namespace

void set_window_icon(SDL_Window* window) {
    std::vector<IconPicture> icons;
    for (const EmbeddedPng& png : WindowIcons) {
        IconPicture icon = decode(png.bytes, png.size);
        if (!icon.argb.empty()) icons.push_back(std::move(icon));
    }
    if (icons.empty()) return;
    // Every video driver takes one picture from SDL: the largest.
    const IconPicture& best = icons.back();
    // The surface borrows the pixels, so icons must stay unchanged until it is freed. A row of a
    // 64 px picture takes 64 * 4 = 256 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(best.argb.data()), best.width, best.height, 32, best.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    if (icons.size() > 1) WindowSystem::set_every_icon_size(window, icons);
}

}  // namespace fw
