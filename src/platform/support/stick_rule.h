// How far gamepad 1's left stick must lean to count as its D-pad left or right. Every backend
// reports the stick this way, so the cursor moves the same on every platform.
#pragma once

namespace fw {

class StickRule {
  public:
    static constexpr double Threshold = 0.5;  // of the full lean; a lean of exactly this is not

    // x is the stick's horizontal position from -1 (full left) to 1 (full right).
    static bool leans_left(double x) { return x < -Threshold; }
    static bool leans_right(double x) { return x > Threshold; }

    // A raw axis value of -32768 to 32767, as SDL and evdev report it, on the same scale.
    static double from_raw(int raw) {
        const double x = raw / 32767.0;
        return x < -1.0 ? -1.0 : x;
    }
};

}  // namespace fw
