// The display on Windows is always there while the user is signed in; there is no connection
// to lose and none to watch.
#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/display_guard.h"

namespace fw {

void DisplayGuard::start_video() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
}

void DisplayGuard::end_with_the_display() {}

int DisplayGuard::x11_connection(SDL_Window*) {
    return -1;
}

}  // namespace fw
