// The window's icon: the cat's face from the game's own icon set, built into the program so
// it never becomes a file the game needs at run time.
#pragma once

#include <SDL.h>

namespace fw {

// Gives the window its icon; without one (a build made without the icon file, a picture that
// does not decode) the window simply keeps the desktop's default.
void set_window_icon(SDL_Window* window);

}  // namespace fw
