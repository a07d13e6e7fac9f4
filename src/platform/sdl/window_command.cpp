#include "platform/sdl/window_command.h"

namespace fw {

WindowCommand window_command(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return WindowCommand::None;
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) return WindowCommand::ToggleFullscreen;
    // M goes by its label, wherever the layout puts it; with Ctrl, Alt or the system key it
    // belongs to a shortcut of the desktop.
    if (sym == SDLK_m && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
        return WindowCommand::ToggleMute;
    if (sym == SDLK_F12) return WindowCommand::Screenshot;
    return WindowCommand::None;
}

}  // namespace fw
