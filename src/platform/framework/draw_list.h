// The drawing calls of one frame, kept until the frame's draw is over. A frame of the same
// calls, on the same images and fonts, as the frame before would paint the same pixels again
// (every call only overwrites pixels), so such a frame is not painted at all. At rest most
// frames are such frames: the scene's pixel work is then done a few times a second rather than
// thirty.
//
// Outside a frame of the loop (tests, benchmarks, drawing before the loop) every call paints
// at once, as if nothing were deferred.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/framework.h"

namespace fw {

struct DrawCommand {
    enum class Kind : std::uint8_t { Cls, Rect, Rectb, Blt, Text };
    Kind kind = Kind::Cls;
    Index color = 0;
    int colkey = NoColorKey;
    double x = 0, y = 0, w = 0, h = 0;
    double u = 0, v = 0, rotate = 0, scale = 1;
    const Image* image = nullptr;
    const Font* font = nullptr;
    std::uint64_t source_version = 0;  // of the image or font
    std::string text;

    bool operator==(const DrawCommand& other) const;
};

class DrawList {
  public:
    // Called by the frame loop around the draw operation. end_frame paints what the frame
    // drew, unless it drew exactly what the frame before did.
    void begin_frame(Image& screen);
    void end_frame(Image& screen);

    void record(Image& screen, DrawCommand command);
    // Paints the pending calls now (before their images change, or the screen is read).
    void flush(Image& screen);
    bool pending() const { return done_ < frame_.size(); }

    // The screen was replaced or painted by other means: the next frame is painted whole.
    void forget();
    // Whether pixels may have changed since the last call; clears the flag.
    bool take_screen_changed();

    // How many frames were painted and how many left as they were, for benchmarks.
    long painted_frames() const { return painted_frames_; }
    long kept_frames() const { return kept_frames_; }

  private:
    std::vector<DrawCommand> frame_;     // this frame's calls so far
    std::vector<DrawCommand> previous_;  // the calls of the last frame of the loop
    std::size_t done_ = 0;               // calls of frame_ already painted
    bool in_frame_ = false;
    bool previous_valid_ = false;  // the screen holds what previous_ paints
    bool screen_changed_ = true;
    long painted_frames_ = 0;
    long kept_frames_ = 0;
};

}  // namespace fw
