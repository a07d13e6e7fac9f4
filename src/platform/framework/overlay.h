// The frame loop's own lines over the finished picture: what the notice board holds (a save that
// failed, a sign such as "Picture saved"). Drawn in the palette's darkest and lightest colours
// with the fonts the configuration names, into a copy of the screen, so that the scene, and
// screenshots taken of it, never contain it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/framework.h"

namespace fw {

class Overlay {
  public:
    static constexpr int Margin = 4;   // between the box and the screen's edges
    static constexpr int Padding = 3;  // between the box's edge and its text

    Overlay() = default;
    // The first font draws every character it has; the second, read only once a line needs
    // it, the others (a folder name in any script). A font that cannot be read leaves its
    // characters blank (the lines are in the log too).
    Overlay(const std::string& font_file, const std::string& fallback_file)
        : font_(font_file), fallback_(fallback_file) {}

    // Draws the lines over the picture, wrapped to its width, in a box at its bottom edge; rows
    // that do not fit in the picture are left out.
    void draw(Image& picture, const std::vector<std::string>& lines,
              const std::vector<Color>& palette);

    // The lines broken at line breaks and spaces so that none is wider than the width.
    std::vector<std::string> wrap(const std::vector<std::string>& lines, int width);
    int text_width(const std::string& text);

  private:
    struct LazyFont {
        explicit LazyFont(std::string path = "") : file(std::move(path)) {}
        std::string file;  // empty once it could not be read
        std::optional<Font> font;
        const Font* get();
    };
    struct Row {
        int ascent = 0, height = 0;
    };

    const Font::Glyph* glyph(std::uint32_t code, bool* from_fallback = nullptr);
    int advance(std::uint32_t code);
    Row row_metrics(const std::string& row);
    void add_word(const std::string& word, int width, std::vector<std::string>& rows,
                  std::string& current);

    LazyFont font_, fallback_;
};

}  // namespace fw
