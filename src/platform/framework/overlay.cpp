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

// The palette's darkest and lightest entries (the first of equals): the box and its text.
std::pair<Index, Index> box_and_ink(const std::vector<Color>& palette) {
    const auto darker = [](Color a, Color b) { return brightness(a) < brightness(b); };
    const auto place = [&](auto at) { return static_cast<Index>(at - palette.begin()); };
    return {place(std::min_element(palette.begin(), palette.end(), darker)),
            place(std::max_element(palette.begin(), palette.end(), darker))};
}

// A message from the system may end its sentences with line breaks, Windows' with "\r\n":
// each break starts a line of its own, so that the box is as tall as what it holds.
std::vector<std::string> split_at_breaks(const std::string& line) {
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == '\n') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

}  // namespace

const Font* Overlay::LazyFont::get() {
    if (font) return &*font;
    if (file.empty()) return nullptr;
    try {
        font = Font::load(file);
    } catch (const std::exception& e) {
        file.clear();  // tried once: the line is in the log
        log_line(std::string("A font of the notices could not be read: ") + e.what());
        return nullptr;
    }
    return &*font;
}

// The fallback is read only for a character beyond ASCII that the first font lacks.
const Font::Glyph* Overlay::glyph(std::uint32_t code, bool* from_fallback) {
    const Font* first = font_.get();
    if (const Font::Glyph* g = first ? first->glyph(code) : nullptr) return g;
    if (code < 0x80) return nullptr;
    const Font* second = fallback_.get();
    const Font::Glyph* g = second ? second->glyph(code) : nullptr;
    if (g && from_fallback) *from_fallback = true;
    return g;
}

int Overlay::advance(std::uint32_t code) {
    if (const Font::Glyph* g = glyph(code)) return g->advance;
    const Font* first = font_.get();
    return first ? first->default_advance() : 0;
}

int Overlay::text_width(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) width += advance(raster::next_character(text, i));
    return width;
}

// A row with a character of the fallback font is as tall as both fonts together need.
Overlay::Row Overlay::row_metrics(const std::string& row) {
    const Font& first = *font_.get();
    int ascent = first.ascent(), descent = first.line_height() - first.ascent();
    bool fallback = false;
    for (std::size_t i = 0; i < row.size();) glyph(raster::next_character(row, i), &fallback);
    if (fallback) {
        const Font& second = *fallback_.get();
        ascent = std::max(ascent, second.ascent());
        descent = std::max(descent, second.line_height() - second.ascent());
    }
    return {ascent, ascent + descent};
}

// A word wider than the width (a long path) is cut into pieces that fit, character by
// character, never inside one.
void Overlay::add_word(const std::string& word, int width, std::vector<std::string>& rows,
                       std::string& current) {
    const std::string joined = current.empty() ? word : current + " " + word;
    if (text_width(joined) <= width) {
        current = joined;
        return;
    }
    if (!current.empty()) rows.push_back(current);
    current.clear();
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t start = i;
        raster::next_character(word, i);
        const std::string character = word.substr(start, i - start);
        if (!current.empty() && text_width(current + character) > width) {
            rows.push_back(current);
            current.clear();
        }
        current += character;
    }
}

std::vector<std::string> Overlay::wrap(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> out;
    for (const std::string& text : lines) {
        for (const std::string& line : split_at_breaks(text)) {
            std::string current;
            std::size_t start = 0;
            while (start <= line.size()) {
                const std::size_t end = std::min(line.find(' ', start), line.size());
                add_word(line.substr(start, end - start), width, out, current);
                start = end + 1;
            }
            out.push_back(current);
        }
    }
    return out;
}

void Overlay::draw(Image& picture, const std::vector<std::string>& lines,
                   const std::vector<Color>& palette) {
    if (lines.empty() || palette.empty() || font_.get() == nullptr) return;
    const int inner = picture.width() - 2 * (Margin + Padding);
    std::vector<std::string> rows = wrap(lines, inner);
    std::vector<Row> metrics;
    int box_height = 2 * Padding;
    for (const std::string& row : rows) {
        const Row m = row_metrics(row);
        if (box_height + m.height > picture.height() - 2 * Margin) break;
        metrics.push_back(m);
        box_height += m.height;
    }
    const int box_top = picture.height() - Margin - box_height;
    const auto [box, ink] = box_and_ink(palette);
    raster::rect(picture, Margin, box_top, picture.width() - 2 * Margin, box_height, box);
    raster::rectb(picture, Margin, box_top, picture.width() - 2 * Margin, box_height, ink);
    int top = box_top + Padding;
    for (std::size_t r = 0; r < metrics.size(); ++r) {
        int pen = Margin + Padding;
        for (std::size_t i = 0; i < rows[r].size();) {
            const std::uint32_t code = raster::next_character(rows[r], i);
            if (const Font::Glyph* g = glyph(code))
                raster::glyph(picture, pen, top + metrics[r].ascent, *g, ink);
            pen += advance(code);
        }
        top += metrics[r].height;
    }
}

}  // namespace fw
