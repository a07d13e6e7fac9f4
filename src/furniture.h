// The five pieces of furniture: where each can be pressed, where the cat stands to use it, and
// the outline that marks the piece under the cursor for a moment after a move or a press.
#pragma once

#include <optional>

#include "consts.h"
#include "platform/framework/framework.h"
#include "utilities.h"

class Furniture {
public:
    // Palette index of the outline: one of the framework's default colours.
    static constexpr fw::Index CursorColor = 8;
    // How long the outline stays up after a cursor move (blinking) or a press (solid).
    static constexpr long long MoveBlinkTics = 30;
    static constexpr long long PressSolidTics = 30;

    // The process-wide cursor and press record, fed once per frame by the shell.
    static inline FurnitureKind cursor = FurnitureKind::Empty;
    static inline long long cursor_move_tic = 0;
    static inline long long tic = 0;
    static inline FurnitureKind pressed = FurnitureKind::Empty;
    static inline long long pressed_change_tic = 0;

    explicit Furniture(FurnitureKind kind_) : kind(kind_) {}

    static void update(FurnitureKind cursor_kind, FurnitureKind pressed_kind);
    static std::optional<Range2> range(FurnitureKind kind);
    static Vec2 cat_location(FurnitureKind kind);
    // Puts the record back to its start-up values, for a second game in one process.
    static void reset_record_for_tests();

    // Whether this piece's outline is drawn in the current frame.
    bool outline_visible() const;
    void show() const;

    const FurnitureKind kind;
    static constexpr fw::Index cursor_color = CursorColor;
};
