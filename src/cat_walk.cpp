/*
 * Steers the cat by clamping its position and its destination onto the walkway and comparing the
 * two clamped points. The choice depends on the arguments and max_diff alone, with no state kept
 * between frames.
 */
#include "cat_walk.h"

#include <cmath>

Vec2 CatWalk::closest_loc(const Vec2& p) const {
    double x = p.x;
    if (p.x < x0) x = x0;
    if (p.x > x1) x = x1;
    return {x, y};
}

bool CatWalk::should_enter(const Vec2& curr_loc, const Vec2& dest_loc) const {
    const Vec2 curr_closest = closest_loc(curr_loc);
    const Vec2 dest_closest = closest_loc(dest_loc);
    if ((curr_loc - dest_loc).length() < (dest_loc - dest_closest).length()) return false;
    if ((curr_loc - curr_closest).length() < max_diff) return false;
    // Past one end both points clamp alike: x of 20 and 80 both give 100, so the walkway is
    // skipped.
    return curr_closest.x != dest_closest.x;
}

bool CatWalk::should_leave(const Vec2& curr_loc, const Vec2& dest_loc) const {
    return std::fabs(closest_loc(curr_loc).x - closest_loc(dest_loc).x) < max_diff;
}

Vec2 CatWalk::target_for_now(const Vec2& curr_loc, const Vec2& dest_loc) const {
    if (should_enter(curr_loc, dest_loc)) return closest_loc(curr_loc);
    if (should_leave(curr_loc, dest_loc)) return dest_loc;
    return closest_loc(dest_loc);
}
