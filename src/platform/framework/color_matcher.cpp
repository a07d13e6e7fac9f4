/*
 * Answers colour lookups from a map that starts with the palette's exact colours and grows by each
 * nearest match, so the linear search runs once per distinct unknown colour. The palette is held
 * by reference: it must outlive the matcher and stay unchanged, or remembered answers no longer
 * fit it.
 */
#include "platform/framework/color_matcher.h"

#include <algorithm>

#include "platform/framework/png_reader.h"

namespace fw {

namespace {
long long squared_distance(Color a, Color b) {
    long long sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Widened to signed before subtracting, so a darker channel gives a negative difference
        // instead of wrapping.
        const long long d = static_cast<long long>((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}
}  // namespace

ColorMatcher::ColorMatcher(const std::vector<Color>& palette) : palette_(palette) {
    known_.reserve(palette.size() * 2);
    for (std::size_t i = 1; i < palette.size(); ++i) {
        known_.emplace(palette[i] & 0xFFFFFF, static_cast<Index>(i));  // keeps the lowest index
    }
}

Index ColorMatcher::index_of(std::uint32_t rgba) {
    if (rgba_alpha(rgba) == 0) return 0;
    const Color color = rgba_to_rgb(rgba);
    // One lookup both finds a known colour and reserves the place for a new one; the 0 is
    // overwritten at once.
    const auto [found, added] = known_.emplace(color, 0);
    if (added) found->second = nearest(color);
    return found->second;
}

// The first of equally near colours.
Index ColorMatcher::nearest(Color color) const {
    if (palette_.size() < 2) return 0;  // the palette has no colour but the background
    const auto nearer = [color](Color a, Color b) {
        return squared_distance(color, a) < squared_distance(color, b);
    };
    return static_cast<Index>(std::min_element(palette_.begin() + 1, palette_.end(), nearer) -
                              palette_.begin());
}

}  // namespace fw
