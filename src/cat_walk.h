// The walkway across the middle of the room and the choice, frame by frame, of the point the
// cat walks toward: onto the walkway, along it, then off it to the destination.
#pragma once

#include "utilities.h"

class CatWalk {
public:
    explicit CatWalk(double max_diff_) : max_diff(max_diff_) {}

    Vec2 closest_loc(const Vec2& p) const;
    bool should_enter(const Vec2& curr_loc, const Vec2& dest_loc) const;
    bool should_leave(const Vec2& curr_loc, const Vec2& dest_loc) const;
    Vec2 target_for_now(const Vec2& curr_loc, const Vec2& dest_loc) const;

    // The walkway runs from (x0, y) to (x1, y).
    static constexpr double x0 = 100;
    static constexpr double x1 = 210;
    static constexpr double y = 120;
    const double max_diff;
};
