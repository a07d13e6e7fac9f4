// clang-format off
#include <windows.h>
#include <shobjidl.h>
// clang-format on

#include "platform/services/shell_identity.h"

namespace fw {

void set_system_shell_identity(const wchar_t* app_id) {
    // The result is not examined: without the identity the game still runs, only grouped
    // under its program file.
    SetCurrentProcessExplicitAppUserModelID(app_id);
}

}  // namespace fw
