// Where the logical screen sits in a window: at the largest whole-number scale that fits the
// window's pixels, centred, so every logical pixel is a square of the same size. The rest of
// the window is border.
#pragma once

namespace fw {

class ScreenFit {
  public:
    // The logical screen's size and the window's size in output pixels (a HiDPI window has
    // more output pixels than window units). A window smaller than the screen gets scale 1,
    // centred, cropped at its edges.
    ScreenFit(int logical_width, int logical_height, int output_width, int output_height);

    int scale() const { return scale_; }
    // The picture's rectangle in output pixels.
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A window point in window units (as mouse events give it) as logical screen pixels,
    // for a window of that size in window units. Points on the border lie outside the screen.
    double logical_x(double window_x, int window_width) const;
    double logical_y(double window_y, int window_height) const;

  private:
    int output_width_, output_height_;
    int scale_;
    int x_, y_, width_, height_;
};

}  // namespace fw
