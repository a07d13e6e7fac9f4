/*
 * Routes the identity to one process-wide replaceable function when that is set, otherwise to the
 * system's call; the setter and the caller share that function object.
 */
#include "platform/services/shell_identity.h"

#include <utility>

namespace fw {
namespace {
std::function<void(const wchar_t*)>& replaced_call() {
    static std::function<void(const wchar_t*)> call;
    return call;
}
}  // namespace

void set_shell_identity(const wchar_t* app_id) {
    if (const auto& call = replaced_call()) return call(app_id);
    set_system_shell_identity(app_id);
}

void set_shell_identity_call(std::function<void(const wchar_t*)> call) {
    replaced_call() = std::move(call);
}

}  // namespace fw
