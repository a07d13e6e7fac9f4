// The title card with the version text, over everything during the first seconds of a run.
#pragma once

#include <string>

#include "platform/framework/framework.h"
#include "utilities.h"
#include "world.h"

class Title {
public:
    static constexpr const char* File = "images/title.png";
    static constexpr const char* FontFile = "fonts/NokiaSmallBold_16x16_ALL_han.bdf";
    static constexpr Vec2 Size = World::ScreenSize;
    static constexpr long long ShowTics = static_cast<long long>(World::Fps * 7.5);
    static constexpr TextOutline VersionOutline{{{0, -2}, {0, 2}, {-2, 0}, {2, 0}}};
    static constexpr Vec2 ver_location{240, 202};

    explicit Title(World& world);

    bool visible() const { return !dismissed && world.tic <= ShowTics; }
    // A game that goes on with a save the player has just handed it shows no title card.
    void dismiss() { dismissed = true; }
    void show() const;

    fw::Image image;
    World& world;
    fw::Font font;
    std::string ver_str;
    bool dismissed = false;
};
