// A stand-in for one frame of the game at rest: the four room layers, the cat and its
// overlays, the clock hands, the read-outs and the gauges. Shared by the frame benchmark and
// the idle measurement, so both draw the same amount.
#pragma once

#include <string>

#include "platform/framework/framework.h"

class TypicalFrame {
  public:
    TypicalFrame()
        : layers_{pattern(320, 240, 1), pattern(320, 240, 2), pattern(320, 240, 3),
                  pattern(320, 240, 4)},
          sheet_(pattern(96 * 5, 128, 5)),
          hand_(pattern(60, 60, 6)),
          font_(fw::Font::parse(FontText, "typical_frame.bdf")) {}

    void draw() const {
        fw::cls(0);
        for (const fw::Image& layer : layers_) fw::blt(0, 0, layer, 0, 0, 320, 240, 0);
        for (int i = 0; i < 10; ++i) {
            const double w = i < 2 ? -96 : 96;  // two mirrored
            fw::blt(10 + i * 20.5, 40.5, sheet_, 96 * (i % 5), 0, w, 128, 0);
        }
        fw::blt(19, 14, hand_, 0, 0, 60, 60, 0, 195.0);
        fw::blt(19, 14, hand_, 0, 0, 60, 60, 0, 187.5);
        for (int i = 0; i < 20; ++i) fw::text(5 + i, 5 + i * 10, "DAYS 12", 7, font_);
        for (int i = 0; i < 10; ++i) fw::rect(240, 6 + i * 16, 75, 12, 8);
    }

  private:
    static constexpr const char* FontText = R"(STARTFONT 2.1
FONTBOUNDINGBOX 8 8 0 -1
STARTCHAR box
ENCODING 32
DWIDTH 8 0
BBX 0 0 0 0
BITMAP
ENDCHAR
STARTCHAR block
ENCODING 68
DWIDTH 8 0
BBX 7 7 0 0
BITMAP
FE
82
BA
AA
BA
82
FE
ENDCHAR
ENDFONT
)";

    // Indices 1-15 with a see-through quarter, like the room overlays.
    static fw::Image pattern(int w, int h, int seed) {
        fw::Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int v = (x * 7 + y * 13 + seed) % 16;
                image.set(x, y, static_cast<fw::Index>(v < 4 ? 0 : v));
            }
        }
        return image;
    }

    fw::Image layers_[4];
    fw::Image sheet_;
    fw::Image hand_;
    fw::Font font_;
};
