/*
 * Builds the palette by appending to the framework's current colours, first the named ones and
 * then those scanned from the images, and installs the result. Each named index is fixed when its
 * colour is appended, so nothing may be inserted before it later.
 */
#include "color_palette.h"

#include <string>

#include "platform/services/log.h"
#include "platform/framework/png_reader.h"

namespace {

struct NamedColor {
    fw::Index* index;
    fw::Color color;
};

// In palette order, right after the default colours.
const NamedColor NamedColors[] = {
    {&ColorPalette::TitleTextFg, 0x2CE8F5}, {&ColorPalette::TitleTextBg, 0x124E89},
    {&ColorPalette::StateBg, 0x2A1111},     {&ColorPalette::StateFg, 0xE94949},
    {&ColorPalette::StateFgLow, 0x912F2F},  {&ColorPalette::StateFgVeryLow, 0x2A1616},
    {&ColorPalette::ClockShadow, 0x7C8066}, {&ColorPalette::ClockFrame, 0x323232},
    {&ColorPalette::ClockFace, 0xC1C1C1},   {&ColorPalette::DaysLvBg, 0x015D5F},
    {&ColorPalette::DaysLvFg, 0x36F7FB},    {&ColorPalette::DayBg, 0xA64502},
    {&ColorPalette::DayFg, 0xF5ED3B},       {&ColorPalette::ItemBg, 0xA7FBFF},
    {&ColorPalette::ItemFg, 0xD25E7F},
};

fw::Color scale_channel(fw::Color channel, double ratio) {
    return static_cast<fw::Color>(static_cast<long long>(channel * ratio));
}

}  // namespace

ColorPalette::ColorPalette(const std::vector<std::string>& paths) : colors_(fw::palette()) {
    _append_named_colors();
    // The set yields colours in ascending numeric order, whatever the order of the paths. A colour
    // already among the default or named ones is appended again.
    for (fw::Color color : _scan_images(paths)) colors_.push_back(color);
    fw::log_line("ColorPalette color count:  " + std::to_string(colors_.size()));
    fw::set_palette(colors_);
}

void ColorPalette::_append_named_colors() {
    for (const NamedColor& named : NamedColors) {
        *named.index = static_cast<fw::Index>(colors_.size());
        colors_.push_back(named.color);
    }
}

std::set<fw::Color> ColorPalette::_scan_images(const std::vector<std::string>& paths) {
    std::set<std::uint32_t> values;
    for (const std::string& path : paths) {
        // The limit counts RGBA values, so one colour at two alphas takes two places.
        const auto found = fw::distinct_rgba(path, MaxColors);
        if (!found) {
            throw fw::AssetError(path + ": more than " + std::to_string(MaxColors) +
                                 " distinct colours");
        }
        values.insert(found->begin(), found->end());
    }
    std::set<fw::Color> colors;
    for (std::uint32_t rgba : values) colors.insert(fw::rgba_to_rgb(rgba));
    return colors;
}

std::vector<fw::Color> ColorPalette::scaled(const std::vector<fw::Color>& colors, double ratio) {
    std::vector<fw::Color> result;
    result.reserve(colors.size());
    for (fw::Color c : colors) {
        const fw::Color r = scale_channel(c >> 16, ratio);
        const fw::Color g = scale_channel((c & 0xFF00) >> 8, ratio);
        const fw::Color b = scale_channel(c & 0xFF, ratio);
        // Channels scale separately so that no bits carry from one into the next: 0x804020 at 0.5
        // becomes 0x402010.
        result.push_back(r * 65536 + g * 256 + b);
    }
    return result;
}

void ColorPalette::set_ratio(double ratio) const {
    // Scales from the stored colours, not from the palette now installed; otherwise each frame of
    // a fade would darken the last one's result.
    fw::set_palette(scaled(colors_, ratio));
}
