#include "platform/sdl/window_icon.h"

#include <stb_image.h>

#include <cstddef>

// Generated at build time from the icon set (embed_file.cmake); empty when the file was missing.
extern const unsigned char purrholm_window_icon_png[];
extern const std::size_t purrholm_window_icon_png_size;

namespace fw {

void set_window_icon(SDL_Window* window) {
    if (purrholm_window_icon_png_size == 0) return;
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(purrholm_window_icon_png,
                                                static_cast<int>(purrholm_window_icon_png_size),
                                                &width, &height, &channels, 4);
    if (!rgba) return;
    // Bytes R, G, B, A in memory, whatever the machine's byte order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(rgba);
}

}  // namespace fw
