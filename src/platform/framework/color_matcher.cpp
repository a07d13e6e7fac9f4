/*
 * Maps the colours of a loading image to palette indices from 1 up, keeping 0 for transparent
 * pixels. The constructor stores the palette's exact colours in a table; index_of answers from it
 * and adds each nearest match it has to search for. The palette is held by reference, so it must
 * outlive the matcher and stay unchanged, or the table goes stale.
 */
#include "platform/framework/color_matcher.h"

#include <limits>

#include "platform/framework/png_reader.h"

namespace fw {

namespace {
long long squared_distance(Color a, Color b) {
    long long sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const long long d = static_cast<long long>((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        // Squaring drops the sign; black against white gives 3 * 255 * 255 = 195075.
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
    const auto found = known_.find(color);
    if (found != known_.end()) return found->second;
    const Index index = nearest(color);
    known_.emplace(color, index);
    return index;
}

Index ColorMatcher::nearest(Color color) const {
    Index best = 0;  // only when the palette has no colour but the background
    long long best_distance = std::numeric_limits<long long>::max();
    for (std::size_t i = 1; i < palette_.size(); ++i) {
        const long long d = squared_distance(color, palette_[i]);
        // Strictly less, so the lowest index wins a tie.
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<Index>(i);
        }
    }
    return best;
}

}  // namespace fw
