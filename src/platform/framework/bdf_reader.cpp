/*
 * Parses a BDF font in one forward pass over the text and throws AssetError with the line number
 * at the first thing it cannot accept. read_font takes the header and hands each STARTCHAR to
 * read_glyph, which hands BITMAP to read_bitmap. They share one cursor: next_line loads a line and
 * yields its keyword, then successive number() calls take that line's fields from left to right,
 * so the order of those calls is the order of the fields. Keywords without a branch are skipped.
 */
#include "platform/framework/bdf_reader.h"

#include <cctype>
#include <charconv>

namespace fw {

namespace {
// Lies above MaxEncoding, so no code that a file can give collides with it.
constexpr std::uint32_t NoEncoding = 0xFFFFFFFF;
constexpr int MaxEncoding = 0x10FFFF;
}  // namespace

BdfFont BdfReader::read(const std::string& text, const std::string& name) {
    return BdfReader(text, name).read_font();
}

BdfFont BdfReader::read_font() {
    std::string keyword;
    if (!next_line(keyword) || keyword != "STARTFONT") fail("does not start with STARTFONT");
    while (next_line(keyword)) {
        if (keyword == "ENDFONT") {
            if (!have_bounding_box_) fail("missing FONTBOUNDINGBOX");
            // The font's own metrics win; -1 means the header gave none and the bounding box
            // stands in. A box 16 high with y offset -4 gives ascent 12 and line height 16. The
            // line height needs both ascent and descent, otherwise it is the box height too.
            font_.ascent = ascent_ >= 0 ? ascent_ : box_height_ + box_y_offset_;
            font_.line_height = ascent_ >= 0 && descent_ >= 0 ? ascent_ + descent_ : box_height_;
            font_.default_advance = font_advance_ >= 0 ? font_advance_ : box_width_;
            return std::move(font_);
        }
        if (keyword == "STARTCHAR") {
            read_glyph();
        } else {
            read_header_line(keyword);
        }
    }
    fail("ends before ENDFONT");
}

void BdfReader::read_header_line(const std::string& keyword) {
    if (keyword == "FONTBOUNDINGBOX") {
        box_width_ = number(0, MaxGlyphHeight);
        box_height_ = number(0, MaxGlyphHeight);
        // The x offset is not kept, but it must be read to move the cursor on to the y offset.
        number(-MaxOffset, MaxOffset);
        box_y_offset_ = number(-MaxOffset, MaxOffset);
        have_bounding_box_ = true;
    } else if (keyword == "FONT_ASCENT") {
        ascent_ = number(0, MaxGlyphHeight);
    } else if (keyword == "FONT_DESCENT") {
        descent_ = number(0, MaxGlyphHeight);
    } else if (keyword == "DWIDTH") {
        font_advance_ = number(0, MaxOffset);
    }
}

void BdfReader::read_glyph() {
    Font::Glyph glyph;
    // Default for a glyph without its own DWIDTH; it uses the header values read so far, so those
    // must come before the glyph.
    glyph.advance = font_advance_ >= 0 ? font_advance_ : box_width_;
    std::uint32_t code = NoEncoding;
    bool have_bbx = false, have_bitmap = false;
    std::string keyword;
    while (next_line(keyword)) {
        if (keyword == "ENCODING") {
            const int value = number(-1, MaxEncoding);
            code = value < 0 ? NoEncoding : static_cast<std::uint32_t>(value);
        } else if (keyword == "DWIDTH") {
            glyph.advance = number(-MaxOffset, MaxOffset);
        } else if (keyword == "BBX") {
            glyph.width = number(0, MaxGlyphWidth);
            glyph.height = number(0, MaxGlyphHeight);
            glyph.x_offset = number(-MaxOffset, MaxOffset);
            glyph.y_offset = number(-MaxOffset, MaxOffset);
            have_bbx = true;
        } else if (keyword == "BITMAP") {
            if (!have_bbx) fail("BITMAP before BBX");
            read_bitmap(glyph);
            have_bitmap = true;
        } else if (keyword == "ENDCHAR") {
            if (!have_bbx) fail("glyph without BBX");
            // Catches a missing BITMAP and also a second BBX that changes the height after the
            // rows were read. A glyph of height 0 passes without BITMAP, since it has no rows.
            if (glyph.rows.size() != static_cast<std::size_t>(glyph.height)) {
                fail(have_bitmap ? "BBX does not match its bitmap" : "glyph without BITMAP");
            }
            // A glyph with encoding -1 is checked like the others and then dropped; when a code
            // occurs twice, the later glyph replaces the earlier.
            if (code != NoEncoding) font_.glyphs[code] = std::move(glyph);
            return;
        }
    }
    fail("ends inside a glyph");
}

void BdfReader::read_bitmap(Font::Glyph& glyph) {
    glyph.rows.clear();
    std::string keyword;
    for (int row = 0; row < glyph.height; ++row) {
        // Testing for ENDCHAR here reports a short bitmap as such; otherwise parse_row would
        // complain of a bad hex digit.
        if (!next_line(keyword) || keyword == "ENDCHAR") fail("bitmap shorter than its BBX");
        glyph.rows.push_back(parse_row(keyword, glyph.width));
    }
}

// Left-aligns the row: the leftmost pixel is the word's most significant bit. Rows may carry
// more hex digits than the width needs; the padding is ignored.
std::uint32_t BdfReader::parse_row(const std::string& digits, int width) {
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        fail("bad hex digit in bitmap");
    }
    // Digits that cover the width, rounded up: width 10 needs 3. Of the row FFC0 only FFC is
    // parsed, and the shift by 32 - 12 = 20 gives 0xFFC00000. Width is at most 32, so at most 8
    // digits are read and they fit the word.
    const std::size_t needed = static_cast<std::size_t>(width + 3) / 4;
    if (digits.size() < needed) fail("bitmap row shorter than its BBX");
    // With no digits the shift below would be by 32, which is undefined for a 32-bit word.
    if (needed == 0) return 0;
    std::uint32_t bits = 0;
    std::from_chars(digits.data(), digits.data() + needed, bits, 16);
    bits <<= 32 - 4 * needed;
    // Clears the bits right of the glyph that share its last digit. Width 32 has none, and
    // shifting by 32 would be undefined.
    return width == 32 ? bits : bits & ~(0xFFFFFFFFu >> width);
}

// Moves to the next non-empty line; `keyword` gets its first word.
bool BdfReader::next_line(std::string& keyword) {
    while (pos_ < text_.size()) {
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        line_.assign(text_, pos_, end - pos_);
        // Steps past the newline. After a last line without one this is beyond the text's size,
        // which the loop condition accepts as the end.
        pos_ = end + 1;
        ++line_number_;
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        field_ = line_.find_first_not_of(" \t");
        if (field_ == std::string::npos) continue;
        const std::size_t stop = std::min(line_.find_first_of(" \t", field_), line_.size());
        keyword.assign(line_, field_, stop - field_);
        field_ = stop;
        return true;
    }
    return false;
}

// The next whole number on the current line, which must lie in [min, max]. A plus sign is
// allowed, as from_chars alone does not take one.
int BdfReader::number(int min, int max) {
    const std::size_t start = line_.find_first_not_of(" \t", field_);
    if (start == std::string::npos) fail("missing number");
    const char* first = line_.data() + start;
    const char* const last = line_.data() + line_.size();
    if (*first == '+' && last - first > 1 && std::isdigit(static_cast<unsigned char>(first[1]))) {
        ++first;
    }
    // Parsed wider than int, so that a value too large for int still reaches the range check
    // before the cast.
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) fail("number out of range");
    // The number must end at a blank or at the line's end: 12.5 stops at the point and is refused
    // rather than read as 12.
    if (error != std::errc() || (end != last && *end != ' ' && *end != '\t')) fail("bad number");
    if (value < min || value > max) fail("number out of range");
    field_ = static_cast<std::size_t>(end - line_.data());
    return static_cast<int>(value);
}

void BdfReader::fail(const std::string& what) const {
    throw AssetError("bad BDF font " + name_ + ": line " + std::to_string(line_number_) + ": " +
                     what);
}

}  // namespace fw
