#include "platform/services/shell_identity.h"

#include <utility>

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <shobjidl.h>
// clang-format on
#endif

namespace fw {
namespace {
std::function<void(const wchar_t*)>& replaced_call() {
    static std::function<void(const wchar_t*)> call;
    return call;
}
}  // namespace

void set_shell_identity(const wchar_t* app_id) {
    if (const auto& call = replaced_call()) {
        call(app_id);
        return;
    }
#ifdef _WIN32
    // The result is not examined: without the identity the game still runs, only grouped
    // under its program file.
    SetCurrentProcessExplicitAppUserModelID(app_id);
#else
    (void)app_id;
#endif
}

void set_shell_identity_call(std::function<void(const wchar_t*)> call) {
    replaced_call() = std::move(call);
}

}  // namespace fw
