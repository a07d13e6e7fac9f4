/*
 * Draws text with a bitmap font by moving a pen along a baseline and painting each glyph's set
 * bits, clipped to the screen. Pixels of unset bits keep what was there.
 */
#include <algorithm>

#include "platform/framework/pixel_snap.h"
#include "platform/framework/raster.h"

namespace fw::raster {

namespace {
void draw_glyph(Image& screen, int left, int top, const Font::Glyph& g, Index color) {
    // With left = -2 the loop starts at the glyph's column 2, the first one on the screen.
    const int first_col = std::max(0, -left), last_col = std::min(g.width, screen.width() - left);
    const int first_row = std::max(0, -top), last_row = std::min(g.height, screen.height() - top);
    for (int row = first_row; row < last_row; ++row) {
        const std::uint32_t bits = g.rows[row];
        if (bits == 0) continue;
        Index* dst = screen.pixels().data() + static_cast<std::size_t>(top + row) * screen.width() + left;
        for (int col = first_col; col < last_col; ++col) {
            // The top bit is the leftmost column: 0xA0000000 paints columns 0 and 2.
            if (bits & (0x80000000u >> col)) dst[col] = color;
        }
    }
}
}  // namespace

void text(Image& screen, double x, double y, const std::string& s, Index color, const Font& font) {
    const int left = snap(x);
    int pen = left;
    // The y passed in is the top of the first line, so the ascent leads down to its baseline.
    int baseline = snap(y) + font.ascent();
    for (const char c : s) {
        if (c == '\n') {
            pen = left;
            baseline += font.line_height();
            continue;
        }
        const Font::Glyph* g = font.glyph(static_cast<unsigned char>(c));
        if (!g) {
            pen += font.default_advance();
            continue;
        }
        // y_offset counts upwards from the baseline: with baseline 10, offset -2 and height 8, the
        // glyph's top row is 4.
        draw_glyph(screen, pen + g->x_offset, baseline - (g->y_offset + g->height), *g, color);
        pen += g->advance;
    }
}

}  // namespace fw::raster
