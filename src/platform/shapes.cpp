/*
 * Clears the screen and draws filled or outlined rectangles by writing colour values straight into
 * its pixel buffer. Positions and sizes are snapped to whole pixels first, and both rectangle
 * forms share one clipped fill, so a shape may lie partly or wholly off the screen.
 */
#include <algorithm>

#include "platform/framework_state.h"
#include "platform/pixel_snap.h"

namespace fw {

namespace {
// Fills the pixels of [x0, x1) x [y0, y1), clipped to the screen.
void fill(int x0, int y0, int x1, int y1, Index color) {
    Image& screen = state().screen;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen.width());
    y1 = std::min(y1, screen.height());
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        Index* row = &screen.pixels()[static_cast<std::size_t>(y) * screen.width()];
        std::fill(row + x0, row + x1, color);
    }
}
}  // namespace

void cls(Index color) {
    std::vector<Index>& pixels = state().screen.pixels();
    std::fill(pixels.begin(), pixels.end(), color);
}

void rect(double x, double y, double w, double h, Index color) {
    const int left = snap(x), top = snap(y);
    fill(left, top, left + snap_size(w), top + snap_size(h), color);
}

void rectb(double x, double y, double w, double h, Index color) {
    const int left = snap(x), top = snap(y);
    const int width = snap_size(w), height = snap_size(h);
    // Without this, a rectangle of no width would still get a left edge one pixel wide.
    if (width == 0 || height == 0) return;
    const int right = left + width, bottom = top + height;
    fill(left, top, right, top + 1, color);
    // bottom is exclusive: top 10 and height 5 give rows 10 to 14.
    fill(left, bottom - 1, right, bottom, color);
    fill(left, top, left + 1, bottom, color);
    fill(right - 1, top, right, bottom, color);
}

}  // namespace fw
