// The keys that act on the window rather than on the game: F11 and Alt+Enter toggle
// fullscreen, M toggles sound, F12 takes a screenshot. None of them is a game key.
#pragma once

#include <SDL.h>

namespace fw {

enum class WindowCommand { None, ToggleFullscreen, ToggleMute, Screenshot };

// The command a key press asks for. Held keys repeat; only the first press counts.
WindowCommand window_command(const SDL_KeyboardEvent& key);

}  // namespace fw
