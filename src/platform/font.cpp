/*
 * Turns BDF text into a Font. load reads the file and passes its text to parse, which takes over
 * the tables BdfReader built, and glyph then looks codes up in them.
 */
#include <fstream>
#include <sstream>

#include "platform/bdf_reader.h"

namespace fw {

Font Font::load(const std::string& bdf_path) {
    std::ifstream file(bdf_path, std::ios::binary);
    if (!file) throw AssetError("cannot read BDF font " + bdf_path);
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw AssetError("cannot read BDF font " + bdf_path);
    return parse(text.str(), bdf_path);
}

Font Font::parse(const std::string& bdf_text, const std::string& name) {
    BdfFont bdf = BdfReader::read(bdf_text, name);
    Font font;
    font.glyphs_ = std::move(bdf.glyphs);
    font.ascent_ = bdf.ascent;
    font.line_height_ = bdf.line_height;
    font.default_advance_ = bdf.default_advance;
    return font;
}

// Gives null for a code the font lacks. The pointer leads into glyphs_, so it must not outlive
// this font.
const Font::Glyph* Font::glyph(std::uint32_t code) const {
    const auto found = glyphs_.find(code);
    return found == glyphs_.end() ? nullptr : &found->second;
}

}  // namespace fw
