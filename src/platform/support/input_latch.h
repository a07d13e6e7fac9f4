// The held state of the inputs as each frame sees it, built from the press and release events
// that arrive between frames. A press that is released again before the next frame still
// counts as held in that frame, so a quick click or tap is never lost.
#pragma once

#include <array>

#include "platform/framework/backend.h"

namespace fw {

class InputLatch {
  public:
    static constexpr int ButtonCount = static_cast<int>(Button::Count);
    using States = std::array<bool, ButtonCount>;

    // Called for every press and release event (key repeats included).
    void set_down(Button button, bool down);
    // Called when the window loses the focus: releases happening elsewhere are never reported.
    void release_all();
    // Called once before each frame: fixes what the frame sees, adding inputs that are polled
    // rather than reported (a gamepad).
    void begin_frame(const States& polled = {});

    bool held(Button button) const;

    // One input's entry in a set of polled states.
    static bool& entry(States& states, Button button) { return states[static_cast<int>(button)]; }

  private:
    States down_{};     // as the latest events left it
    States pressed_{};  // went down since the last frame, perhaps already up again
    States held_{};     // what the current frame sees
};

}  // namespace fw
