/*
 * Draws lines of text in a bordered box at the bottom of a picture. The lines are first wrapped to
 * the room inside the box, the number of rows then sets its height, and the colours are picked
 * from the palette passed in. The font is loaded on first use and kept for later draws.
 */
#include "platform/framework/overlay.h"

#include <algorithm>

#include "platform/framework/raster.h"
#include "platform/services/log.h"

namespace fw {
namespace {

// The weights add up to 1000, so white gives 255000, well within an int; the result serves only
// for comparing colours.
int brightness(Color color) {
    return 299 * ((color >> 16) & 0xFF) + 587 * ((color >> 8) & 0xFF) + 114 * (color & 0xFF);
}

// The palette's darkest and lightest entries: the box and its text.
std::pair<Index, Index> box_and_ink(const std::vector<Color>& palette) {
    // Both searches start at entry 0 and need a strict improvement, so the first of equal entries
    // wins. The palette must not be empty, which draw checks beforehand.
    Index dark = 0, light = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (brightness(palette[i]) < brightness(palette[dark])) dark = static_cast<Index>(i);
        if (brightness(palette[i]) > brightness(palette[light])) light = static_cast<Index>(i);
    }
    return {dark, light};
}

// A word wider than the width (a long path) is cut into pieces that fit, letter by letter.
void add_word(const std::string& word, const Font& font, int width,
              std::vector<std::string>& rows, std::string& current) {
    // An empty word comes from a doubled space: after "a" it makes "a ", so spacing inside a row
    // survives, while spaces at the start of a row vanish.
    const std::string joined = current.empty() ? word : current + " " + word;
    if (Overlay::text_width(joined, font) <= width) {
        current = joined;
        return;
    }
    if (!current.empty()) rows.push_back(current);
    current.clear();
    for (const char c : word) {
        // A row takes at least one letter even if that letter alone is too wide, so no empty rows
        // are pushed here.
        if (!current.empty() && Overlay::text_width(current + c, font) > width) {
            rows.push_back(current);
            current.clear();
        }
        current += c;
    }
}

// Splits one line at spaces into rows no wider than the width.
void wrap_line(const std::string& line, const Font& font, int width,
               std::vector<std::string>& out) {
    std::string current;
    std::size_t start = 0;
    // The comparison includes the line's end so that an empty line still passes through once; the
    // last word sets start to size + 1, which ends the loop.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        add_word(line.substr(start, end - start), font, width, out, current);
        start = end + 1;
    }
    // add_word pushes only rows that are full, so the last one is added here, and an empty line
    // gives one blank row.
    out.push_back(current);
}

}  // namespace

int Overlay::text_width(const std::string& text, const Font& font) {
    int width = 0;
    for (const char c : text) {
        const Font::Glyph* glyph = font.glyph(static_cast<unsigned char>(c));
        width += glyph ? glyph->advance : font.default_advance();
    }
    return width;
}

std::vector<std::string> Overlay::wrap(const std::vector<std::string>& lines, const Font& font,
                                       int width) {
    std::vector<std::string> out;
    for (const std::string& line : lines) wrap_line(line, font, width, out);
    return out;
}

const Font* Overlay::font() {
    if (font_) return &*font_;
    // A failed load is remembered, so it is logged once and not tried again on each draw.
    if (font_failed_) return nullptr;
    try {
        font_ = Font::load(FontFile);
    } catch (const std::exception& e) {
        font_failed_ = true;
        log_line(std::string("Notices are not drawn: ") + e.what());
        return nullptr;
    }
    return &*font_;
}

void Overlay::draw(Image& picture, const std::vector<std::string>& lines,
                   const std::vector<Color>& palette) {
    const Font* text_font = font();
    if (lines.empty() || palette.empty() || text_font == nullptr) return;
    // Margin and padding lie on both sides: a picture 320 wide leaves 320 - 14 = 306 pixels for
    // text.
    const int inner = picture.width() - 2 * (Margin + Padding);
    const std::vector<std::string> rows = wrap(lines, *text_font, inner);
    const int line_height = text_font->line_height();
    const int box_height = static_cast<int>(rows.size()) * line_height + 2 * Padding;
    // A box taller than the picture starts at the top, so the first rows stay visible and the last
    // ones are cut off.
    const int box_top = std::max(0, picture.height() - Margin - box_height);
    const auto [box, ink] = box_and_ink(palette);
    raster::rect(picture, Margin, box_top, picture.width() - 2 * Margin, box_height, box);
    raster::rectb(picture, Margin, box_top, picture.width() - 2 * Margin, box_height, ink);
    int y = box_top + Padding;
    for (const std::string& row : rows) {
        raster::text(picture, Margin + Padding, y, row, ink, *text_font);
        y += line_height;
    }
}

}  // namespace fw
