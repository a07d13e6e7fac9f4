/*
 * Draws text glyph by glyph into the screen's colour indices, and reads characters out of UTF-8.
 * text() moves a pen along a baseline and hands each glyph to glyph(), which clips it and writes
 * only its set bits. text() looks up each byte as a character by itself; next_character() serves
 * callers that need whole UTF-8 characters.
 */
#include <algorithm>

#include "platform/framework/pixel_snap.h"
#include "platform/framework/raster.h"

namespace fw::raster {

void glyph(Image& screen, int pen, int baseline, const Font::Glyph& g, Index color) {
    // y_offset counts upwards from the baseline to the glyph's bottom: with baseline 20, offset -2
    // and height 8, the top row is 14.
    const int left = pen + g.x_offset, top = baseline - (g.y_offset + g.height);
    // At left -3 the first column drawn is 3. A glyph wholly outside gets a first column or row
    // not below its last, and nothing is drawn.
    const int first_col = std::max(0, -left), last_col = std::min(g.width, screen.width() - left);
    const int first_row = std::max(0, -top), last_row = std::min(g.height, screen.height() - top);
    for (int row = first_row; row < last_row; ++row) {
        const std::uint32_t bits = g.rows[row];
        if (bits == 0) continue;
        Index* dst =
            screen.pixels().data() + static_cast<std::size_t>(top + row) * screen.width() + left;
        for (int col = first_col; col < last_col; ++col) {
            // The leftmost column is the highest bit, so a row holds at most 32 columns.
            if (bits & (0x80000000u >> col)) dst[col] = color;
        }
    }
}

std::uint32_t next_character(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    // The mask keeps the lead byte's own bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    bool whole = length > 0 && i + length <= s.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        whole = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (!whole) {
        ++i;
        return lead;
    }
    i += length;
    return code;
}

void text(Image& screen, double x, double y, const std::string& s, Index color, const Font& font) {
    const int left = snap(x);
    int pen = left;
    int baseline = snap(y) + font.ascent();
    for (const char c : s) {
        if (c == '\n') {
            pen = left;
            baseline += font.line_height();
            continue;
        }
        const Font::Glyph* g = font.glyph(static_cast<unsigned char>(c));
        if (g) glyph(screen, pen, baseline, *g, color);
        pen += g ? g->advance : font.default_advance();
    }
}

}  // namespace fw::raster
