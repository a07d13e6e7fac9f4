#include "platform/sdl/x11_window.h"

#include <dlfcn.h>

namespace fw {

std::optional<SDL_SysWMinfo> X11Window::info(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

void X11Window::activate(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> wm = info(window);
    if (!wm) return;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
    using Flush = int (*)(Display*);
    auto intern = function<InternAtom>("XInternAtom");
    auto send = function<SendEvent>("XSendEvent");
    auto flush = function<Flush>("XFlush");
    if (!intern || !send || !flush) return;
    Display* display = wm->info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = wm->info.x11.window;
    event.xclient.message_type = intern(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a pager: the user's own request
    event.xclient.data.l[1] = CurrentTime;
    send(display, DefaultRootWindow(display), False,
         SubstructureRedirectMask | SubstructureNotifyMask, &event);
    flush(display);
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
