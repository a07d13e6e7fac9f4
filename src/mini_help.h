// The small help badge in the bottom left corner, drawn every frame.
#pragma once

#include "platform/framework.h"
#include "utilities.h"
#include "world.h"

class MiniHelp {
public:
    static constexpr const char* File = "images/mini_help.png";
    static constexpr Vec2 Size{35, 14};

    MiniHelp();

    void show() const;

    fw::Image image;
    double x0 = 3;
    double y0 = World::ScreenSize.y - 18;
};
