/*
 * Holds a fixed table of pieces and a static record, shared by every Furniture object, of when the
 * cursor and the press last changed. update() stamps the changes and outline_visible() compares
 * those stamps with the current tic, so update() has to run before the frame is drawn.
 */
#include "furniture.h"

#include <iterator>
#include <stdexcept>

namespace {

struct Piece {
    FurnitureKind kind;
    Range2 range;
    Vec2 cat_location;
};

// Hit rectangles and the spots where the cat stands (the centre of its 96x128 body picture).
constexpr Piece Pieces[] = {
    {FurnitureKind::Sofa, {0, 91, 79, 140}, {40, 150}},
    {FurnitureKind::Bookshelf, {81, 7, 95, 149}, {60, 110}},
    {FurnitureKind::Caldron, {105, 163, 120, 76}, {165, 135}},
    {FurnitureKind::Broom, {184, 30, 89, 121}, {210, 100}},
    {FurnitureKind::Desk, {251, 134, 68, 105}, {265, 160}},
};
static_assert(std::size(Pieces) == member_count<FurnitureKind>() - 1, "a piece for all but Empty");

// Empty has no entry and yields null; range() passes that on as no value, while cat_location()
// throws.
const Piece* find_piece(FurnitureKind kind) {
    for (const Piece& piece : Pieces) {
        if (piece.kind == kind) return &piece;
    }
    return nullptr;
}

}  // namespace

void Furniture::update(FurnitureKind cursor_kind, FurnitureKind pressed_kind) {
    ++tic;
    if (cursor_kind != cursor) {
        cursor = cursor_kind;
        cursor_move_tic = tic;
    }
    // A return to Empty is a change too: a press at tic 50 followed by Empty at 51 keeps the
    // outline solid up to tic 81.
    if (pressed_kind != pressed) {
        pressed = pressed_kind;
        pressed_change_tic = tic;
    }
}

std::optional<Range2> Furniture::range(FurnitureKind kind) {
    if (const Piece* piece = find_piece(kind)) return piece->range;
    return std::nullopt;
}

Vec2 Furniture::cat_location(FurnitureKind kind) {
    const Piece* piece = find_piece(kind);
    if (!piece) throw std::logic_error("no cat spot for " + printable(kind));
    return piece->cat_location;
}

void Furniture::reset_record_for_tests() {
    cursor = FurnitureKind::Empty;
    cursor_move_tic = 0;
    tic = 0;
    pressed = FurnitureKind::Empty;
    pressed_change_tic = 0;
}

bool Furniture::outline_visible() const {
    if (kind != cursor) return false;
    bool visible = value_of(pressed) != 0;
    // Two frames on, two off: tics 40 and 41 show, 42 and 43 do not.
    if (tic <= cursor_move_tic + MoveBlinkTics && tic % 4 < 2) visible = true;
    if (tic <= pressed_change_tic + PressSolidTics) visible = true;
    return visible;
}

void Furniture::show() const {
    if (!outline_visible()) return;
    const Range2 r = *range(kind);
    fw::rectb(r.x, r.y, r.w, r.h, cursor_color);
}
