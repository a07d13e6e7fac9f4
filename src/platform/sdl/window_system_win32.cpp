// The display on Windows is always there while the user is signed in: there is no connection
// to lose or to watch. The program's icons come from its resources (packaging/purrholm.rc.in),
// every size, and SDL brings the window forward by itself.
#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/window_system.h"

namespace fw {

void WindowSystem::start_video() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
}

int WindowSystem::hold_display(SDL_Window*) {
    return -1;
}

void WindowSystem::set_every_icon_size(SDL_Window*, const std::vector<IconPicture>&) {}

void WindowSystem::activate(SDL_Window*) {}

}  // namespace fw
