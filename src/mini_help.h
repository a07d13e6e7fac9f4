// The small help badge in the bottom left corner, drawn every frame.
#pragma once

#include "platform/framework/framework.h"
#include "utilities.h"
#include "world.h"

class MiniHelp {
public:
    static constexpr const char* File = "images/mini_help.png";
    static constexpr Vec2 Size{35, 14};
    static constexpr double x0 = 3;
    static constexpr double y0 = World::ScreenSize.y - 18;

    MiniHelp();

    void show() const;

    fw::Image image;
};
