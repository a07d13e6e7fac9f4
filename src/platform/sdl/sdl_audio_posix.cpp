/*
 * Swaps descriptor 2 for /dev/null around one call, for every thread.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/sdl/sdl_audio.h"

namespace fw {

void SdlAudio::without_standard_error(const std::function<void()>& call) {
    const int kept = ::dup(2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    // Tested left to right: descriptor 2 is replaced only when a copy exists to restore.
    const bool quiet = kept >= 0 && nowhere >= 0 && ::dup2(nowhere, 2) >= 0;
    if (nowhere >= 0) ::close(nowhere);
    call();
    if (quiet) ::dup2(kept, 2);
    if (kept >= 0) ::close(kept);
}

}  // namespace fw
