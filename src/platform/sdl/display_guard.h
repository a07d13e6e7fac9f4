// The program's hold on its display: it starts only where a player can see it, and ends at
// once, with one line, when the display goes away.
#pragma once

struct SDL_Window;

namespace fw {

class DisplayGuard {
  public:
    // Starts SDL's video on a real display. Without one, throws std::runtime_error
    // "cannot open a window: <reason>" rather than run unseen on SDL's offscreen driver; a
    // driver chosen through SDL's own SDL_VIDEODRIVER variable is taken as it is.
    static void start_video();

    // Called once the window is open: a lost X connection ends the process at once. Xlib's
    // own handler calls exit(), whose handlers would tear SDL down over the dead connection.
    static void end_with_the_display();

    // The X connection's file descriptor, or -1 when the window is not on X11.
    static int x11_connection(SDL_Window* window);

    static constexpr const char* LostLine = "purrholm: lost the connection to the display\n";
};

}  // namespace fw
