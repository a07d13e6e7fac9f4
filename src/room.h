// The room, drawn as four full-screen layers that the other scene elements slot between.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "shadow.h"
#include "utilities.h"

class Room {
public:
    static constexpr const char* FileBase = "images/room_base.png";
    static constexpr const char* FileSofaDesk = "images/room_sofa_desk.png";
    static constexpr const char* FileCaldron = "images/room_caldron.png";
    static constexpr const char* FileBroom = "images/room_broom.png";
    static constexpr Vec2 Size{320, 240};
    static constexpr double BroomShadowScale = 0.4;
    static constexpr Vec2 BroomShadowCenter{190, 150};

    Room();

    static std::vector<std::string> image_files() {
        return {FileBase, FileSofaDesk, FileCaldron, FileBroom};
    }

    void show() const;  // clears the screen first
    void show_sofa_desk() const { _show_layer(image_sofa_desk, sofa_desk_content); }
    void show_caldron() const { _show_layer(image_caldron, caldron_content); }
    void show_broom() const;

    fw::Image image_base;
    fw::Image image_sofa_desk;
    fw::Image image_caldron;
    fw::Image image_broom;
    Shadow broom_shadow;

    // The smallest rectangle holding every drawn pixel of a layer. The overlay layers are
    // mostly see-through, and blitting only their content saves most of a frame's copying.
    static Range2 content_box(const fw::Image& layer);

private:
    static void _show_layer(const fw::Image& layer, const Range2& content);

    Range2 sofa_desk_content;
    Range2 caldron_content;
    Range2 broom_content;
};
