#include "platform/sdl/quiet_errors.h"

namespace fw {

// Windows' sound drivers write nothing there.
void without_standard_error(const std::function<void()>& call) {
    call();
}

}  // namespace fw
