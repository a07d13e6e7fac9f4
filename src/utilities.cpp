/*
 * Works out where centred images and layered text go before handing them to the framework.
 */
#include "utilities.h"

#include <cmath>

void blt_center(double cx, double cy, const fw::Image& img, double u, double v, double w, double h,
                int colkey, double rotate, double scale) {
    double x = cx - w / 2.0;
    const double y = cy - h / 2.0;
    // With w = -16, x starts at cx + 8; taking off 16 gives cx - 8, the unmirrored left edge.
    if (w < 0) x -= std::fabs(w);
    fw::blt(x, y, img, u, v, w, h, colkey, rotate, scale);
}

void text_outlined(double x, double y, const std::string& s, fw::Index bg, fw::Index fg,
                   const fw::Font& font, const TextOutline& outline) {
    for (const Vec2& offset : outline.offsets) fw::text(x + offset.x, y + offset.y, s, bg, font);
    fw::text(x, y, s, fg, font);
}
