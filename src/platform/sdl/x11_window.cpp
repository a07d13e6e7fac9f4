#include "platform/sdl/x11_window.h"

#include <dlfcn.h>

namespace fw {

std::optional<SDL_SysWMinfo> X11Window::info(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

void* X11Window::symbol(const char* name) {
    // RTLD_NOLOAD: only a copy already loaded, by SDL's X11 driver.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    void* found = dlsym(xlib, name);
    // The library stays loaded: SDL holds it too, for as long as its video runs.
    dlclose(xlib);
    return found;
}

}  // namespace fw
