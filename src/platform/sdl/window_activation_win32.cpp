// Windows lets SDL bring the window forward by itself; there is no window manager to ask.
#include "platform/sdl/window_activation.h"

namespace fw {

void activate_window(SDL_Window* window) {
    SDL_ShowWindow(window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

}  // namespace fw
