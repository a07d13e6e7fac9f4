/*
 * Places the picture once, at construction, and maps window points back by undoing that placement:
 * window units to output pixels, minus the offset, divided by the scale.
 */
#include "platform/support/screen_fit.h"

#include <algorithm>

namespace fw {

ScreenFit::ScreenFit(int logical_width, int logical_height, int output_width, int output_height)
    : output_width_(output_width), output_height_(output_height) {
    const int w = std::max(1, logical_width);
    const int h = std::max(1, logical_height);
    // Integer division rounds down and the tighter axis decides: 320x180 in 1366x768 gives scale
    // 4, a 1280x720 picture and an offset of 43, 24.
    scale_ = std::max(1, std::min(output_width / w, output_height / h));
    width_ = w * scale_;
    height_ = h * scale_;
    x_ = (output_width - width_) / 2;
    y_ = (output_height - height_) / 2;
}

double ScreenFit::logical_x(double window_x, int window_width) const {
    const double output_x = window_width > 0 ? window_x * output_width_ / window_width : window_x;
    return (output_x - x_) / scale_;
}

double ScreenFit::logical_y(double window_y, int window_height) const {
    const double output_y =
        window_height > 0 ? window_y * output_height_ / window_height : window_y;
    return (output_y - y_) / scale_;
}

}  // namespace fw
