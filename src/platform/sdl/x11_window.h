// The X11 side of an SDL window, for the few things SDL does not do itself. The program does
// not link Xlib: its functions are taken from the copy that SDL has already loaded.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace fw {

class X11Window {
  public:
    // The window's X display and id, or nothing when the window is not on X11.
    static std::optional<SDL_SysWMinfo> info(SDL_Window* window);

    // An Xlib function by name, or null when Xlib is not loaded or lacks it.
    template <typename Function>
    static Function function(const char* name) {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Asks the window manager to make the window the active one (restored from an icon,
    // raised, focused), as a taskbar does for a click: _NET_ACTIVE_WINDOW from a pager.
    static void activate(SDL_Window* window);

  private:
    static void* symbol(const char* name);
};

}  // namespace fw
