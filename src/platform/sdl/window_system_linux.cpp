// The window system on Linux desktops: X11 or Wayland, whichever the session offers. The
// program does not link Xlib: the few calls that SDL does not make itself are taken from the
// copy that SDL's X11 driver has already loaded.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sdl/window_system.h"

namespace fw {

namespace {
constexpr const char* LostLine = "purrholm: lost the connection to the display\n";

using InternAtom = Atom (*)(Display*, const char*, Bool);

std::string environment(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

[[noreturn]] void refuse(const std::string& reason) {
    throw std::runtime_error("cannot open a window: " + reason);
}

// Called by Xlib, with the connection already gone: nothing may touch it again.
int on_lost_connection(void*) {
    const ssize_t written = ::write(STDERR_FILENO, LostLine, std::strlen(LostLine));
    (void)written;
    ::_exit(1);
}

// The window's X display and id, or nothing when the window is not on X11.
std::optional<SDL_SysWMinfo> x11_info(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

// An Xlib function by name, or null when Xlib is not loaded or lacks it.
template <typename Function>
Function xlib(const char* name) {
    // RTLD_NOLOAD: only a copy already loaded, by SDL's X11 driver.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    void* found = dlsym(library, name);
    // The library stays loaded: SDL holds it too, for as long as its video runs.
    dlclose(library);
    return reinterpret_cast<Function>(found);
}
}  // namespace

void WindowSystem::start_video() {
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

int WindowSystem::hold_display(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = x11_info(window);
    if (!info) return -1;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = xlib<SetHandler>("XSetIOErrorHandler")) set(on_lost_connection);
    return ConnectionNumber(info->info.x11.display);
}

// SDL gives an X11 window one icon size; _NET_WM_ICON holds a list, width and height before
// each picture, one 32-bit value per item (carried in a long, as Xlib wants it).
void WindowSystem::set_every_icon_size(SDL_Window* window, const std::vector<IconPicture>& icons) {
    const std::optional<SDL_SysWMinfo> info = x11_info(window);
    if (!info) return;
    using ChangeProperty =
        int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    auto intern = xlib<InternAtom>("XInternAtom");
    auto change = xlib<ChangeProperty>("XChangeProperty");
    if (!intern || !change) return;
    std::vector<unsigned long> items;
    for (const IconPicture& icon : icons) {
        items.push_back(static_cast<unsigned long>(icon.width));
        items.push_back(static_cast<unsigned long>(icon.height));
        items.insert(items.end(), icon.argb.begin(), icon.argb.end());
    }
    Display* display = info->info.x11.display;
    change(display, info->info.x11.window, intern(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
           PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
           static_cast<int>(items.size()));
}

// _NET_ACTIVE_WINDOW from a pager: the user's own request.
void WindowSystem::activate(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = x11_info(window);
    if (!info) return;
    using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
    using Flush = int (*)(Display*);
    auto intern = xlib<InternAtom>("XInternAtom");
    auto send = xlib<SendEvent>("XSendEvent");
    auto flush = xlib<Flush>("XFlush");
    if (!intern || !send || !flush) return;
    Display* display = info->info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = info->info.x11.window;
    event.xclient.message_type = intern(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a pager
    event.xclient.data.l[1] = CurrentTime;
    send(display, DefaultRootWindow(display), False,
         SubstructureRedirectMask | SubstructureNotifyMask, &event);
    flush(display);
}

}  // namespace fw
