// The face close-up: the cat's mood, shown for a few seconds after every press or change of
// mood, with the astonished face right after a press.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "consts.h"
#include "platform/framework/framework.h"
#include "utilities.h"

class CatFace {
public:
    static constexpr const char* File = "images/cat_face.png";
    static constexpr Vec2 ImageSize{1008, 192};
    static constexpr Vec2 Size{144, 192};
    static constexpr Vec2 location{240, 140};  // where the face is centred
    // How long the astonished face shows after a press, and the mood after a (re)start.
    static constexpr long long AstonishedTics = 30;
    static constexpr long long ShowTics = 150;

    CatFace();

    static std::vector<std::string> image_files() { return {File}; }

    // True when the close-up (re)started in this frame: then the chime plays.
    bool update(std::optional<FaceKind> face_kind, FurnitureKind pressed);
    // The face drawn in this frame, if any.
    std::optional<FaceKind> visible_face() const;
    void show() const;

    fw::Image image;
    std::optional<FaceKind> kind;
    long long tic = 0;
    long long show_start_tic = 0;
    long long pressed_tic = 0;
};
