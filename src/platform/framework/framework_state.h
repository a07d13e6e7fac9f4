// The process-wide state behind the fw facade, shared by the facade's source files only.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/draw_list.h"
#include "platform/framework/framework.h"
#include "platform/framework/overlay.h"

namespace fw {

struct FrameworkState {
    // Images that end with the program must find nothing left to paint.
    ~FrameworkState() { draws.forget(); }

    std::unique_ptr<Backend> backend;
    Config config;
    std::vector<Color> palette = default_palette();
    Image screen{Config{}.width, Config{}.height};
    DrawList draws;  // the frame's drawing calls not yet painted on the screen

    // What the backend shows now, so an unchanged frame is not converted and sent again.
    std::vector<Index> presented_pixels;
    std::vector<Color> presented_palette;
    std::vector<std::uint32_t> rgb_buffer;  // the scene as last presented, for screenshots

    // The notices drawn over the scene: the board's version last presented and last handed to
    // the backend, and the picture with them on it.
    Overlay overlay;
    std::uint64_t presented_notices = 0;
    std::uint64_t forwarded_notices = 0;
    Image overlaid{0, 0};
    std::vector<std::uint32_t> overlaid_rgb;
};

// The image's palette indices as 0xRRGGBB pixels through the current palette.
void image_to_rgb(const Image& image, std::uint32_t* out);

FrameworkState& state();

}  // namespace fw
