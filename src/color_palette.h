// The one screen palette: the framework's default colours, the named interface colours, then
// every colour of the registered images, so each image finds its exact colours when loaded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/framework/framework.h"

class ColorPalette {
public:
    // The most distinct RGBA values one scanned image may hold.
    static constexpr int MaxColors = 100;

    // Palette indices of the named colours; valid once a palette has been built.
    static inline fw::Index TitleTextFg = 0;
    static inline fw::Index TitleTextBg = 0;
    static inline fw::Index StateBg = 0;
    static inline fw::Index StateFg = 0;
    static inline fw::Index StateFgLow = 0;
    static inline fw::Index StateFgVeryLow = 0;
    static inline fw::Index ClockShadow = 0;
    static inline fw::Index ClockFrame = 0;
    static inline fw::Index ClockFace = 0;
    static inline fw::Index DaysLvBg = 0;
    static inline fw::Index DaysLvFg = 0;
    static inline fw::Index DayBg = 0;
    static inline fw::Index DayFg = 0;
    static inline fw::Index ItemBg = 0;
    static inline fw::Index ItemFg = 0;

    // Builds the palette from the framework's current one and the images, prints its size and
    // installs it. Throws fw::AssetError naming an image that is unreadable or too colourful.
    explicit ColorPalette(const std::vector<std::string>& paths);

    // Installs the base colours with every channel scaled by ratio (truncated).
    void set_ratio(double ratio) const;

    const std::vector<fw::Color>& colors() const { return colors_; }

    static std::vector<fw::Color> scaled(const std::vector<fw::Color>& colors, double ratio);

private:
    // The distinct colours (alpha dropped) of all the images together.
    static std::set<fw::Color> _scan_images(const std::vector<std::string>& paths);
    void _append_named_colors();

    std::vector<fw::Color> colors_;
};
