#include "platform/sdl/window_activation.h"

#include "platform/sdl/x11_window.h"

namespace fw {

// The player asked for the game by starting it again, so the window comes forward even where
// the window manager would keep a program from taking the focus by itself.
void activate_window(SDL_Window* window) {
    SDL_ShowWindow(window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    X11Window::activate(window);
}

}  // namespace fw
