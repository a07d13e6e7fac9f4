// The drawing helpers every scene element shares: the centred blit and outlined text. The
// points and rectangles they take are in platform/geometry.h.
#pragma once

#include <string>

#include "platform/framework/framework.h"
#include "platform/services/geometry.h"

// Draws region (u, v, w, h) of the image centred on (cx, cy). A negative w mirrors the region in
// place: it covers the same pixels as the unmirrored region.
void blt_center(double cx, double cy, const fw::Image& img, double u, double v, double w, double h,
                int colkey = fw::NoColorKey, double rotate = 0.0, double scale = 1.0);

// Draws text in fg over copies of it in bg at the given offsets: a cheap outline that keeps
// small text readable on any background.
struct TextOutline {
    Vec2 offsets[4];
};
void text_outlined(double x, double y, const std::string& s, fw::Index bg, fw::Index fg,
                   const fw::Font& font, const TextOutline& outline);
