// Keys, gamepad and mouse turned into a furniture cursor and at most one press per frame.
#pragma once

#include "consts.h"

class Input {
public:
    // Holding left or right steps the cursor at most once per this many frames.
    static constexpr long long RepeatTics = 10;
    // The cursor cycles over every piece, that is every kind but Empty.
    static constexpr int PieceCount = member_count<FurnitureKind>() - 1;

    Input();

    // The piece newly pressed in this frame, or Empty. Call exactly once per frame.
    FurnitureKind update();

    FurnitureKind cursor = FurnitureKind::Empty;
    FurnitureKind last_pressed = FurnitureKind::Empty;
    long long cursor_move_tic = 0;
    long long tic = 0;

private:
    static FurnitureKind _pressed_furniture();
    static int _direction();
    void _update_cursor(int direction);
};
