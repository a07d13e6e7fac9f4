/*
 * Checks how CatWalk guides a walk one waypoint at a time. closest_loc clamps a point onto the
 * walkway, which the expected values place at y 120 between x 100 and 210. target_for_now names
 * the next point for a position and a destination, and should_leave tells when the walkway may be
 * left.
 */
#include "cat_walk.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace cat_walk_test {

TEST(CatWalkTest, ClosestPointIsClampedToTheWalkway) {
    const CatWalk walk(2.0);
    EXPECT_EQ(walk.closest_loc({40, 150}), Vec2(100, 120));
    EXPECT_EQ(walk.closest_loc({265, 160}), Vec2(210, 120));
    EXPECT_EQ(walk.closest_loc({165, 135}), Vec2(165, 120));
}

// Successive legs of a trip chain together: the waypoint of one case is the start, or nearly the
// start, of the next.
TEST(CatWalkTest, RouteLegs) {
    struct Case {
        const char* name;
        Vec2 from, to, waypoint;
    };
    const Case cases[] = {
        {"desk to caldron: onto the walkway", {265, 160}, {165, 135}, {210, 120}},
        {"desk to caldron: along it", {210, 120}, {165, 135}, {165, 120}},
        {"desk to caldron: along it, part way", {190, 120.5}, {165, 135}, {165, 120}},
        {"desk to caldron: off it", {165, 120}, {165, 135}, {165, 135}},
        {"sofa to desk: onto the walkway", {40, 150}, {265, 160}, {100, 120}},
        {"sofa to desk: along it", {100, 120}, {265, 160}, {210, 120}},
        {"sofa to desk: off it", {209, 120}, {265, 160}, {265, 160}},
        {"broom to desk: straight", {210, 100}, {265, 160}, {265, 160}},
        {"desk to broom: straight", {265, 160}, {210, 100}, {210, 100}},
        {"sofa to bookshelf: straight", {40, 150}, {60, 110}, {60, 110}},
        {"near the destination column", {166, 140}, {165, 135}, {165, 135}},
    };
    const CatWalk walk(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk.target_for_now(c.from, c.to), c.waypoint);
    }
}

TEST(CatWalkTest, LeavesWithinToleranceOfTheDestinationColumn) {
    const CatWalk walk(2.0);
    // The tolerance of 2.0 is exclusive: 1.9 from column 165 leaves, exactly 2 does not.
    EXPECT_TRUE(walk.should_leave({166.9, 120}, {165, 135}));
    EXPECT_FALSE(walk.should_leave({167, 120}, {165, 135}));
}

}  // namespace cat_walk_test
