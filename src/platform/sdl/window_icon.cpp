#include "platform/sdl/window_icon.h"

#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#ifndef _WIN32  // Windows takes its icons from the program's resources
#include "platform/sdl/x11_window.h"
#endif

namespace fw {

namespace {
struct Icon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row by row
};

Icon decode(const unsigned char* png, std::size_t size) {
    Icon icon;
    if (size == 0) return icon;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load_from_memory(png, static_cast<int>(size), &icon.width, &icon.height, &channels, 4),
        stbi_image_free);
    if (!rgba) return Icon{};
    const unsigned char* p = rgba.get();
    icon.argb.resize(static_cast<std::size_t>(icon.width) * icon.height);
    for (std::uint32_t& pixel : icon.argb) {
        pixel =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        p += 4;
    }
    return icon;
}

#ifndef _WIN32
// SDL gives an X11 window one icon size; _NET_WM_ICON holds a list, width and height before
// each picture, one 32-bit value per item (carried in a long, as Xlib wants it).
void set_x11_icons(SDL_Window* window, const std::vector<Icon>& icons) {
    const std::optional<SDL_SysWMinfo> info = X11Window::info(window);
    if (!info) return;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty =
        int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    auto intern = X11Window::function<InternAtom>("XInternAtom");
    auto change = X11Window::function<ChangeProperty>("XChangeProperty");
    if (!intern || !change) return;
    std::vector<unsigned long> items;
    for (const Icon& icon : icons) {
        items.push_back(static_cast<unsigned long>(icon.width));
        items.push_back(static_cast<unsigned long>(icon.height));
        items.insert(items.end(), icon.argb.begin(), icon.argb.end());
    }
    Display* display = info->info.x11.display;
    change(display, info->info.x11.window, intern(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
           PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
           static_cast<int>(items.size()));
}
#endif

struct EmbeddedPng {
    const unsigned char* bytes;
    std::size_t size;
};

// Smallest first: the largest, last, is the one SDL itself gets.
const EmbeddedPng WindowIcons[] = {
    {purrholm_window_icon_16_png, purrholm_window_icon_16_png_size},
    {purrholm_window_icon_24_png, purrholm_window_icon_24_png_size},
    {purrholm_window_icon_32_png, purrholm_window_icon_32_png_size},
    {purrholm_window_icon_48_png, purrholm_window_icon_48_png_size},
    {purrholm_window_icon_64_png, purrholm_window_icon_64_png_size}};
}  // namespace

void set_window_icon(SDL_Window* window) {
    std::vector<Icon> icons;
    for (const EmbeddedPng& png : WindowIcons) {
        Icon icon = decode(png.bytes, png.size);
        if (!icon.argb.empty()) icons.push_back(std::move(icon));
    }
    if (icons.empty()) return;
    // Every video driver takes one picture from SDL: the largest.
    const Icon& best = icons.back();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(best.argb.data()), best.width, best.height, 32, best.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
#ifndef _WIN32
    if (icons.size() > 1) set_x11_icons(window, icons);
#endif
}

}  // namespace fw
