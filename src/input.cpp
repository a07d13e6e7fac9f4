/*
 * Polls the buttons and the mouse once per frame and reduces them to one held piece and a cursor.
 * An action button holds the piece under the cursor; failing that, a mouse click holds the piece
 * it hits and moves the cursor there. A press is the change from nothing held to something held,
 * so last_pressed must carry over between frames.
 */
#include "input.h"

#include "furniture.h"
#include "platform/framework/framework.h"

namespace {

using fw::Button;

// Any one input of a role is enough.
constexpr Button ActionButtons[] = {Button::PadA, Button::PadB, Button::KeySpace, Button::KeyA,
                                    Button::KeyB};
constexpr Button LeftButtons[] = {Button::PadLeft, Button::KeyLeft};
constexpr Button RightButtons[] = {Button::PadRight, Button::KeyRight};

template <std::size_t N>
bool any_held(const Button (&buttons)[N]) {
    for (Button b : buttons) {
        if (fw::btn(b)) return true;
    }
    return false;
}

bool is_piece(FurnitureKind kind) {
    return value_of(kind) != 0;
}

}  // namespace

Input::Input() {
    fw::mouse(true);
}

FurnitureKind Input::update() {
    ++tic;
    FurnitureKind held = FurnitureKind::Empty;
    if (any_held(ActionButtons)) held = cursor;
    if (!is_piece(held)) {
        held = _pressed_furniture();
        if (is_piece(held)) cursor = held;
    }
    const int direction = _direction();
    if (direction != 0 && tic >= cursor_move_tic + RepeatTics) {
        cursor_move_tic = tic;
        _update_cursor(direction);
    }
    // Sliding from one held piece to another gives no second press; a frame with nothing held has
    // to come between.
    const FurnitureKind press =
        is_piece(held) && !is_piece(last_pressed) ? held : FurnitureKind::Empty;
    last_pressed = held;
    return press;
}

FurnitureKind Input::_pressed_furniture() {
    if (!fw::btn(Button::MouseLeft)) return FurnitureKind::Empty;
    const Vec2 point(fw::mouse_x(), fw::mouse_y());
    // Where rectangles overlap the lower value wins: (260, 140) lies in both Broom and Desk and
    // gives Broom.
    for (int value = 0; value < member_count<FurnitureKind>(); ++value) {
        const FurnitureKind kind = *from_value<FurnitureKind>(value);
        const auto range = Furniture::range(kind);
        if (range && range->contains(point)) return kind;
    }
    return FurnitureKind::Empty;
}

int Input::_direction() {
    int direction = 0;
    if (any_held(LeftButtons)) direction -= 1;
    if (any_held(RightButtons)) direction += 1;
    return direction;
}

void Input::_update_cursor(int direction) {
    // From Empty, the first step starts at the caldron and moves on: right gives Broom, left gives
    // Bookshelf.
    if (!is_piece(cursor)) cursor = FurnitureKind::Caldron;
    const int index = value_of(cursor) - 1;
    // PieceCount is added because % keeps a negative sign: left from Sofa is (0 - 1 + 5) % 5 = 4,
    // the Desk.
    const int next = (index + direction + PieceCount) % PieceCount;
    cursor = *from_value<FurnitureKind>(next + 1);
}
