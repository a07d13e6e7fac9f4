// The X11 side of the window icon, on Linux desktops that run X11 or XWayland.
#include <optional>

#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_window.h"

namespace fw {

// SDL gives an X11 window one icon size; _NET_WM_ICON holds a list, width and height before
// each picture, one 32-bit value per item (carried in a long, as Xlib wants it).
void set_every_icon_size(SDL_Window* window, const std::vector<IconPicture>& icons) {
    const std::optional<SDL_SysWMinfo> info = X11Window::info(window);
    if (!info) return;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty =
        int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    auto intern = X11Window::function<InternAtom>("XInternAtom");
    auto change = X11Window::function<ChangeProperty>("XChangeProperty");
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

}  // namespace fw
