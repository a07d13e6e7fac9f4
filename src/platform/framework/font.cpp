#include "platform/framework/asset_file.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/bdf_reader.h"

namespace fw {

Font Font::load(const std::string& bdf_path) {
    if (const BdfFont* packed = AssetPack::active().font(bdf_path)) return from_bdf(BdfFont(*packed));
    return parse(read_asset_file(bdf_path, "BDF font", BdfReader::MaxFileSize), bdf_path);
}

Font Font::parse(const std::string& bdf_text, const std::string& name) {
    return from_bdf(BdfReader::read(bdf_text, name));
}

Font Font::from_bdf(BdfFont&& bdf) {
    Font font;
    font.glyphs_ = std::move(bdf.glyphs);
    font.ascent_ = bdf.ascent;
    font.line_height_ = bdf.line_height;
    font.default_advance_ = bdf.default_advance;
    return font;
}

const Font::Glyph* Font::glyph(std::uint32_t code) const {
    const auto found = glyphs_.find(code);
    return found == glyphs_.end() ? nullptr : &found->second;
}

}  // namespace fw
