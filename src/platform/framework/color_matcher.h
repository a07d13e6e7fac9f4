// Turns picture colours into palette indices while an image loads.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/framework/framework.h"

namespace fw {

class ColorMatcher {
  public:
    explicit ColorMatcher(const std::vector<Color>& palette);

    // Index 0 for a transparent pixel. An opaque one takes the lowest index >= 1 of exactly its
    // colour, else the nearest colour among indices >= 1, so it never turns transparent just
    // because the background colour happens to equal it.
    Index index_of(std::uint32_t rgba);

  private:
    Index nearest(Color color) const;

    const std::vector<Color>& palette_;
    std::unordered_map<Color, Index> known_;  // exact colours first, nearest ones as they occur
};

}  // namespace fw
