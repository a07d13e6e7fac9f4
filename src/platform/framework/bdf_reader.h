// Reads the BDF bitmap font format, line by line, into glyphs and font metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/framework/framework.h"

namespace fw {

using BdfFont = Font::Data;

class BdfReader {
  public:
    static constexpr int MaxGlyphWidth = 32;  // one row is one 32-bit word
    static constexpr int MaxGlyphHeight = 256;
    static constexpr int MaxOffset = 1024;
    // A BDF font with a glyph for every character of Unicode's Basic Multilingual Plane takes
    // about 10 MiB; a file much larger than that could only use up memory.
    static constexpr std::size_t MaxFileSize = std::size_t{32} << 20;

    // `name` is the file the text came from, for the error message. Throws AssetError.
    static BdfFont read(const std::string& text, const std::string& name);

  private:
    BdfReader(const std::string& text, const std::string& name) : text_(text), name_(name) {}
    BdfFont read_font();
    void read_header_line(const std::string& keyword);
    void read_glyph();
    void read_bitmap(Font::Glyph& glyph);
    std::uint32_t parse_row(const std::string& line, int width);

    bool next_line(std::string& keyword);
    int number(int min, int max);
    [[noreturn]] void fail(const std::string& what) const;

    const std::string& text_;
    const std::string& name_;
    std::size_t pos_ = 0;
    int line_number_ = 0;
    std::string line_;
    std::size_t field_ = 0;  // read position within line_

    BdfFont font_;
    bool have_bounding_box_ = false;
    int box_width_ = 0, box_height_ = 0, box_y_offset_ = 0;
    int ascent_ = -1, descent_ = -1;
    int font_advance_ = -1;
};

}  // namespace fw
