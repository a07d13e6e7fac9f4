// No shell on a POSIX desktop groups windows by such an identity: the window's class does it.
#include "platform/services/shell_identity.h"

namespace fw {

void set_system_shell_identity(const wchar_t*) {}

}  // namespace fw
