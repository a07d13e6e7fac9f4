/*
 * Fonts come from the asset pack when it holds the path, and otherwise from parsing the BDF text.
 */
#include "platform/framework/asset_file.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/bdf_reader.h"

namespace fw {

Font Font::load(const std::string& bdf_path) {
    if (const BdfFont* packed = AssetPack::active().font(bdf_path)) return Font(*packed);
    return parse(read_asset_file(bdf_path, "BDF font", BdfReader::MaxFileSize), bdf_path);
}

Font Font::parse(const std::string& bdf_text, const std::string& name) {
    return Font(BdfReader::read(bdf_text, name));
}

// The pointer leads into this font's own map, so it must not outlive the font.
const Font::Glyph* Font::glyph(std::uint32_t code) const {
    const auto found = data_.glyphs.find(code);
    return found == data_.glyphs.end() ? nullptr : &found->second;
}

}  // namespace fw
