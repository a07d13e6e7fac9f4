// What the desktop's window system gives the program beyond SDL. Each system's own, in
// window_system_<system>.cpp, which alone sees its headers (Xlib's macros clash with ordinary
// names).
#pragma once

#include <vector>

#include "platform/sdl/window_icon.h"

struct SDL_Window;

namespace fw {

class WindowSystem {
  public:
    // Starts SDL's video on a real display. Without one, throws std::runtime_error
    // "cannot open a window: <reason>" rather than run unseen on SDL's offscreen driver; a
    // driver chosen through SDL's own SDL_VIDEODRIVER variable is taken as it is.
    static void start_video();

    // Called once the window is open: from then on a lost X connection ends the process at
    // once, with one line. Xlib's own handler calls exit(), whose handlers would tear SDL down
    // over the dead connection. Answers the X connection's file descriptor, for the frame's
    // sleep to listen to, or -1 when the window is not on X11.
    static int hold_display(SDL_Window* window);

    // Hands the desktop every size (smallest first) where SDL's one picture would be all it
    // gets.
    static void set_every_icon_size(SDL_Window* window, const std::vector<IconPicture>& icons);

    // After SDL has shown, restored and raised the window: asks the window manager to make it
    // the active one, as a taskbar does for a click.
    static void activate(SDL_Window* window);
};

}  // namespace fw
