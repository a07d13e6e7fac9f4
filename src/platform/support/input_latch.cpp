/*
 * Events collect in two arrays between frames, and begin_frame merges them with the polled states
 * into what held reports until the next frame.
 */
#include "platform/support/input_latch.h"

namespace fw {
namespace {
bool valid(int index) {
    return index >= 0 && index < InputLatch::ButtonCount;
}
}  // namespace

void InputLatch::set_down(Button button, bool down) {
    const int i = static_cast<int>(button);
    if (!valid(i)) return;
    if (down && !down_[i]) pressed_[i] = true;
    down_[i] = down;
}

void InputLatch::release_all() {
    // pressed_ stays, so a press just before the focus went still shows for one frame.
    down_.fill(false);
}

void InputLatch::begin_frame(const States& polled) {
    for (int i = 0; i < ButtonCount; ++i) {
        held_[i] = down_[i] || pressed_[i] || polled[i];
        pressed_[i] = false;
    }
}

bool InputLatch::held(Button button) const {
    const int i = static_cast<int>(button);
    return valid(i) && held_[i];
}

}  // namespace fw
