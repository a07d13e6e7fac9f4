/*
 * Paints solid and outlined rectangles and clears the screen. Real coordinates are snapped to
 * whole pixels first, and both rectangle calls then go through fill, which does the clipping.
 */
#include <algorithm>

#include "platform/framework/pixel_snap.h"
#include "platform/framework/raster.h"

namespace fw::raster {

namespace {
// Fills the pixels of [x0, x1) x [y0, y1), clipped to the screen.
void fill(Image& screen, int x0, int y0, int x1, int y1, Index color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen.width());
    y1 = std::min(y1, screen.height());
    // std::fill needs an ordered range; rows need no such check, as the loop does not run when y0
    // >= y1.
    if (x0 >= x1) return;
    Index* pixels = screen.pixels().data();
    for (int y = y0; y < y1; ++y) {
        Index* row = pixels + static_cast<std::size_t>(y) * screen.width();
        std::fill(row + x0, row + x1, color);
    }
}
}  // namespace

void cls(Image& screen, Index color) {
    std::vector<Index>& pixels = screen.pixels();
    std::fill(pixels.begin(), pixels.end(), color);
}

void rect(Image& screen, double x, double y, double w, double h, Index color) {
    const int left = snap(x), top = snap(y);
    // The size is snapped apart from the position: x = 1.5 and w = 2.5 cover columns 1 and 2.
    fill(screen, left, top, left + snap_size(w), top + snap_size(h), color);
}

void rectb(Image& screen, double x, double y, double w, double h, Index color) {
    const int left = snap(x), top = snap(y);
    const int width = snap_size(w), height = snap_size(h);
    // Without this, an empty rectangle would still get edges one pixel thick.
    if (width == 0 || height == 0) return;
    const int right = left + width, bottom = top + height;
    // Each edge is clipped by itself, so a side that lies off the screen is not drawn along its
    // border.
    fill(screen, left, top, right, top + 1, color);
    fill(screen, left, bottom - 1, right, bottom, color);
    fill(screen, left, top, left + 1, bottom, color);
    fill(screen, right - 1, top, right, bottom, color);
}

}  // namespace fw::raster
