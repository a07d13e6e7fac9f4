// The window's icon: the cat's face from the game's own icon set, built into the program so
// it never becomes a file the game needs at run time.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Generated at build time from icons/purrholm-<size>.png (embed_file.cmake); empty when the
// file was missing.
extern const unsigned char purrholm_window_icon_16_png[];
extern const std::size_t purrholm_window_icon_16_png_size;
extern const unsigned char purrholm_window_icon_24_png[];
extern const std::size_t purrholm_window_icon_24_png_size;
extern const unsigned char purrholm_window_icon_32_png[];
extern const std::size_t purrholm_window_icon_32_png_size;
extern const unsigned char purrholm_window_icon_48_png[];
extern const std::size_t purrholm_window_icon_48_png_size;
extern const unsigned char purrholm_window_icon_64_png[];
extern const std::size_t purrholm_window_icon_64_png_size;

namespace fw {

// Gives the window its icon at 16, 24, 32, 48 and 64 px, for the desktop to take the size it
// shows (a title bar's 16 px among them, drawn for that size rather than scaled down); an
// icon that is missing or does not decode is left out, and without any the window keeps the
// desktop's default.
void set_window_icon(SDL_Window* window);

struct IconPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row by row
};

}  // namespace fw
