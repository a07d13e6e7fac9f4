// The display on Linux desktops: X11 or Wayland, whichever the session offers.
#include "platform/sdl/display_guard.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/sdl/x11_window.h"

namespace fw {

namespace {
std::string environment(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

[[noreturn]] void refuse(const std::string& reason) {
    throw std::runtime_error("cannot open a window: " + reason);
}

// Called by Xlib, with the connection already gone: nothing may touch it again.
int on_lost_connection(void*) {
    const ssize_t written =
        ::write(STDERR_FILENO, DisplayGuard::LostLine, std::strlen(DisplayGuard::LostLine));
    (void)written;
    ::_exit(1);
}
}  // namespace

void DisplayGuard::start_video() {
    const bool chosen = !environment("SDL_VIDEODRIVER").empty();
    const std::string x11 = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (!chosen) {
        // Only drivers that show a window; SDL would otherwise fall back to drawing offscreen.
        std::string drivers = x11.empty() ? "" : "x11";
        if (!wayland.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) refuse("no display (DISPLAY is not set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
    if (chosen) refuse(SDL_GetError());
    refuse("cannot reach the display \"" + (x11.empty() ? wayland : x11) + "\"");
}

void DisplayGuard::end_with_the_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = X11Window::function<SetHandler>("XSetIOErrorHandler")) set(on_lost_connection);
}

int DisplayGuard::x11_connection(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = X11Window::info(window);
    return info ? ConnectionNumber(info->info.x11.display) : -1;
}

}  // namespace fw
