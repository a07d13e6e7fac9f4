// The pixel work behind the drawing calls of framework.h, done at once on the given screen.
#pragma once

#include <string>

#include "platform/framework/framework.h"

namespace fw::raster {

void cls(Image& screen, Index color);
void rect(Image& screen, double x, double y, double w, double h, Index color);
void rectb(Image& screen, double x, double y, double w, double h, Index color);
void blt(Image& screen, double x, double y, const Image& image, double u, double v, double w,
         double h, int colkey, double rotate, double scale);
void text(Image& screen, double x, double y, const std::string& s, Index color, const Font& font);
// One glyph with its origin on the baseline at (pen, baseline).
void glyph(Image& screen, int pen, int baseline, const Font::Glyph& g, Index color);

// The character of UTF-8 text that starts at byte i, which moves past it. A byte that starts
// no well-formed character reads as itself, so that nothing is lost or read twice.
std::uint32_t next_character(const std::string& s, std::size_t& i);

}  // namespace fw::raster
