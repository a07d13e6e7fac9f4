// Bringing the window forward at the player's request: restored from an icon, raised and
// focused. Kept apart from Xlib's headers, whose macros clash with ordinary names.
#pragma once

#include <SDL.h>

namespace fw {

void activate_window(SDL_Window* window);

}  // namespace fw
