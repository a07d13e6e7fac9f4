// The application identity that the Windows shell groups windows, pinned shortcuts and
// jump lists by. Without it the taskbar groups the game by its program file, apart from the
// Start-menu shortcut that the installer gives the same identity.
#pragma once

#include <functional>

namespace fw {

// Gives the running process the identity. Must come before the first window opens, which
// takes the identity the process has then. Does nothing except on Windows.
void set_shell_identity(const wchar_t* app_id);

// Tests: replaces the shell call, so that a test can see when and with what it is made.
// An empty function restores the real call.
void set_shell_identity_call(std::function<void(const wchar_t*)> call);

// The system's own call, in shell_identity_<system>.cpp; nothing outside Windows.
void set_system_shell_identity(const wchar_t* app_id);

}  // namespace fw
