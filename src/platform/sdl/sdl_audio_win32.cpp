#include "platform/sdl/sdl_audio.h"

namespace fw {

// Windows' sound drivers write nothing there.
void SdlAudio::without_standard_error(const std::function<void()>& call) {
    call();
}

}  // namespace fw
