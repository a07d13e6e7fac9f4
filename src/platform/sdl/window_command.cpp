#include "platform/sdl/window_command.h"

namespace fw {

WindowCommand window_command(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return WindowCommand::None;
    const Uint16 mod = key.keysym.mod;
    const bool alt = mod & KMOD_ALT;
    // M goes by its label, wherever the layout puts it; with Ctrl, Alt or the system key it
    // belongs to a shortcut of the desktop.
    const bool plain = !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    switch (key.keysym.sym) {
        case SDLK_F11:
            return WindowCommand::ToggleFullscreen;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt ? WindowCommand::ToggleFullscreen : WindowCommand::None;
        case SDLK_m:
            return plain ? WindowCommand::ToggleMute : WindowCommand::None;
        case SDLK_F12:
            return WindowCommand::Screenshot;
        default:
            return WindowCommand::None;
    }
}

}  // namespace fw
