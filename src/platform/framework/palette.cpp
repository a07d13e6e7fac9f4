/*
 * Holds access to the current palette and turns palette indices into RGB pixels. Indices are
 * looked up only at conversion, so a new palette recolours what is already drawn.
 */
#include "platform/framework/framework_state.h"

namespace fw {

namespace {
constexpr std::size_t MaxPaletteSize = 65535;
constexpr Color MissingColor = 0x000000;
}  // namespace

const std::vector<Color>& default_palette() {
    static const std::vector<Color> colors = {
        0x000000, 0x1D2B53, 0x5F2E6E, 0x1E7F6E, 0x8A4B38, 0x3E5C99, 0x9DB8E8, 0xF2EFE6,
        0xFF3B6B, 0xE38B36, 0xF4D35E, 0x7BC99A, 0x6F8FD8, 0x9A9A9A, 0xF2A0A8, 0xF0CDB0,
    };
    return colors;
}

const std::vector<Color>& palette() {
    return state().palette;
}

void set_palette(const std::vector<Color>& colors) {
    // The check comes before the assignment, so a refused palette leaves the current one in place.
    if (colors.size() > MaxPaletteSize) {
        throw std::invalid_argument("fw::set_palette: more than 65535 colours");
    }
    state().palette = colors;
}

// Pending drawing calls are painted first, or they would be absent from the result. The caller
// provides room for one value per screen pixel.
void screen_to_rgb(std::uint32_t* out) {
    FrameworkState& s = state();
    s.draws.flush(s.screen);
    image_to_rgb(s.screen, out);
}

void image_to_rgb(const Image& image, std::uint32_t* out) {
    const std::vector<Color>& colors = state().palette;
    const std::size_t count = colors.size();
    for (const Index index : image.pixels()) {
        // An index the palette does not reach (it was shortened after drawing) shows black.
        *out++ = index < count ? (colors[index] & 0xFFFFFF) : MissingColor;
    }
}

}  // namespace fw
