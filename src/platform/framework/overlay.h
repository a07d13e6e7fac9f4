// The frame loop's own lines over the finished picture: what the notice board holds (a save that
// failed, a sign such as "Picture saved"). Drawn in the palette's darkest and lightest colours
// with one of the game's fonts, into a copy of the screen, so that the scene, and screenshots
// taken of it, never contain it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framework/framework.h"

namespace fw {

class Overlay {
  public:
    static constexpr const char* FontFile = "fonts/VictoriaBold-8.bdf";
    static constexpr int Margin = 4;   // between the box and the screen's edges
    static constexpr int Padding = 3;  // between the box's edge and its text

    // Draws the lines over the picture, wrapped to its width, in a box at its bottom edge. A
    // font that cannot be loaded leaves the picture as it is (the lines are in the log too).
    void draw(Image& picture, const std::vector<std::string>& lines,
              const std::vector<Color>& palette);

    // The lines broken at spaces so that none is wider than the width.
    static std::vector<std::string> wrap(const std::vector<std::string>& lines, const Font& font,
                                         int width);
    static int text_width(const std::string& text, const Font& font);

  private:
    std::optional<Font> font_;
    bool font_failed_ = false;

    const Font* font();
};

}  // namespace fw
