// How real screen coordinates become whole pixels: rounding down, the same for every draw.
#pragma once

#include <algorithm>
#include <cmath>

namespace fw {

// Far beyond any screen, yet small enough that sums of two stay within an int.
constexpr double SnapLimit = 1 << 28;

inline int snap(double v) {
    if (!(v == v)) return 0;  // NaN
    return static_cast<int>(std::floor(std::clamp(v, -SnapLimit, SnapLimit)));
}

// A size snaps like a position; one that is not positive covers nothing.
inline int snap_size(double v) {
    return v > 0 ? snap(v) : 0;
}

}  // namespace fw
