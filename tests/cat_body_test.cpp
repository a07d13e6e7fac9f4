/*
 * Drives a cat body one update at a time and checks where it stands, whether it walks and which
 * sprite frames it shows for the activity passed in. Each update moves the body's tic on by one,
 * and the expected frames, blinks and sweeps are all stated in those tics. Tests that start at
 * rest first place the cat with set_location; without that, a change of activity makes it walk
 * there from wherever it is. Walks are recorded as lists of locations and compared with the
 * expected corner points.
 */
#include "cat_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "furniture.h"
#include "support/headless_game.h"
#include "support/printers.h"

namespace cat_body_test {

// Each test gets a new cat whose tic starts at zero, so the tic numbers in the tests are absolute.
// The headless backend is installed before the cat is built.
class CatBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::install_headless();
        cat = std::make_unique<CatBody>();
    }

    // Stops with the cat's tic equal to `tic`, and does nothing if that tic has already been
    // reached.
    void run_until(long long tic, StateKind kind, bool pumpup = false) {
        while (cat->tic < tic) cat->update(kind, pumpup);
    }
    // Walks until the cat stops, at most `limit` frames; returns every location it passed.
    std::vector<Vec2> walk(StateKind kind, int limit = 1000) {
        // The state is tested after each update, so the arrival frame has already run but its
        // location is not in the list. A cat that is already at its spot gives an empty list, and
        // a walk longer than the limit returns what it has so far.
        std::vector<Vec2> path;
        for (int i = 0; i < limit; ++i) {
            cat->update(kind, false);
            if (cat->state != CatBodyState::Walking) break;
            path.push_back(cat->location);
        }
        return path;
    }
    static double distance_to_path(const std::vector<Vec2>& path, const Vec2& p) {
        // Measures to the recorded points, not to the lines between them. An empty path leaves the
        // huge start value, so a check for closeness fails instead of passing unnoticed.
        double best = 1e9;
        for (const Vec2& q : path) best = std::min(best, (q - p).length());
        return best;
    }

    std::unique_ptr<CatBody> cat;
};

TEST_F(CatBodyTest, StartsIdleAtTheWalkwayEnd) {
    EXPECT_EQ(cat->location, Vec2(100, 120));
    EXPECT_EQ(cat->state, CatBodyState::Idle);
    EXPECT_EQ(cat->sprite_index, 0);
    // The feet are 64 pixels below the location, which is the middle of the cat: 120 + 64 = 184.
    EXPECT_EQ(cat->foot_location(), Vec2(100, 184));
}

TEST_F(CatBodyTest, RestingFramesFollowEachActivitysCycle) {
    struct Case {
        StateKind kind;
        long long tic;
        std::optional<int> main, arm, pose;
    };
    // An empty value means that layer is not drawn: sleeping and reading use a single pose picture
    // in place of body and arm.
    const std::optional<int> none;
    // Rows sit on both sides of a frame change. Stirring splits 45 tics into four parts of 11.25,
    // so from tic 45 the frames change at 57, 68 and 79, and the first lasts 12 tics against 11
    // for the others. Sleeping at 60, 80 and 119 falls in the three 20-tic thirds of a 60-tic
    // cycle. Reading repeats after 210 tics and shows pose 4 for the first ten, 210 to 219.
    const Case cases[] = {
        {StateKind::Idle, 14, 2, none, none},  // pumpup_tic starts at 0
        {StateKind::Idle, 15, 1, none, none},        {StateKind::Idle, 29, 1, none, none},
        {StateKind::Idle, 30, 0, none, none},        {StateKind::Idle, 44, 0, none, none},
        {StateKind::Synthesizing, 45, 9, 9, none},   {StateKind::Synthesizing, 56, 9, 9, none},
        {StateKind::Synthesizing, 57, 10, 10, none}, {StateKind::Synthesizing, 67, 10, 10, none},
        {StateKind::Synthesizing, 68, 11, 11, none}, {StateKind::Synthesizing, 78, 11, 11, none},
        {StateKind::Synthesizing, 79, 12, 12, none}, {StateKind::Synthesizing, 89, 12, 12, none},
        {StateKind::Cleaning, 30, 13, 13, none},     {StateKind::Cleaning, 45, 14, 14, none},
        {StateKind::Sleeping, 60, none, none, 0},    {StateKind::Sleeping, 80, none, none, 1},
        {StateKind::Sleeping, 119, none, none, 2},   {StateKind::Reading, 210, none, none, 4},
        {StateKind::Reading, 219, none, none, 4},    {StateKind::Reading, 220, none, none, 3},
        {StateKind::Reading, 419, none, none, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << printable(c.kind) << " tic " << c.tic);
        // A new cat for each row, because run_until cannot go back to an earlier tic.
        cat = std::make_unique<CatBody>();
        cat->set_location(c.kind);
        run_until(c.tic, c.kind);
        // Compared with Walking rather than Idle, since the state can also be empty at rest, as it
        // is at the broom.
        EXPECT_NE(cat->state, CatBodyState::Walking);
        EXPECT_EQ(cat->sprite_index, c.main);
        EXPECT_EQ(cat->sprite_index_arm, c.arm);
        EXPECT_EQ(cat->sprite_index_sleep_read, c.pose);
        EXPECT_EQ(cat->shadow_location().has_value(), !c.pose.has_value());
    }
}

// The pump-up at tic 100 covers tics 100 to 114. At 115 the idle cycle takes over where it would
// have been anyway: 115 is 25 tics into a 30-tic cycle, in the half that shows frame 1.
TEST_F(CatBodyTest, PumpUpShowsFrameTwoForFifteenFrames) {
    cat->set_location(StateKind::Idle);
    run_until(99, StateKind::Idle);
    cat->update(StateKind::Idle, true);  // tic 100
    run_until(114, StateKind::Idle);
    EXPECT_EQ(cat->sprite_index, 2);
    EXPECT_FALSE(cat->blink_shown());
    cat->update(StateKind::Idle, false);  // tic 115
    EXPECT_EQ(cat->sprite_index, 1);
}

// The blink covers tics 150, 151 and 152, with 149 and 153 checked as its outer edges. A sleeping
// cat at tic 150 shows none, because a pose picture replaces the body frame the blink is drawn
// over.
TEST_F(CatBodyTest, BlinkShowsThreeFramesInOneHundredFiftyOverBodyFramesOnly) {
    cat->set_location(StateKind::Idle);
    run_until(149, StateKind::Idle);
    EXPECT_FALSE(cat->blink_shown());
    for (long long tic = 150; tic <= 152; ++tic) {
        cat->update(StateKind::Idle, false);
        EXPECT_TRUE(cat->blink_shown()) << tic;
    }
    cat->update(StateKind::Idle, false);
    EXPECT_FALSE(cat->blink_shown());

    cat = std::make_unique<CatBody>();
    cat->set_location(StateKind::Sleeping);
    run_until(150, StateKind::Sleeping);
    EXPECT_FALSE(cat->blink_shown());
}

TEST_F(CatBodyTest, DeskToCaldronGoesOntoAlongAndOffTheWalkway) {
    cat->set_location(StateKind::Idle);
    const std::vector<Vec2> path = walk(StateKind::Synthesizing);
    ASSERT_FALSE(path.empty());
    // The cat covers 1.4 pixels per frame and may step past a corner, so 2 pixels is close enough
    // to count as passing through it. The corners are (210, 120) and (165, 120), and the last leg
    // goes down to the caldron's spot at (165, 135).
    EXPECT_LT(distance_to_path(path, {210, 120}), 2.0);
    EXPECT_LT(distance_to_path(path, {165, 120}), 2.0);
    EXPECT_LT((path.back() - Vec2(165, 135)).length(), 2.0);
    // The frame after the last step is the arrival: the synthesizing frames already show.
    EXPECT_EQ(cat->sprite_index_arm, cat->sprite_index);
    EXPECT_LT((cat->location - Vec2(165, 135)).length(), 2.0);
}

TEST_F(CatBodyTest, SofaToDeskWalksTheWholeWalkway) {
    cat->set_location(StateKind::Sleeping);
    const std::vector<Vec2> path = walk(StateKind::Idle);
    // Both ends of the walkway, x = 100 and x = 210, must be passed before the cat turns off to
    // the desk.
    EXPECT_LT(distance_to_path(path, {100, 120}), 2.0);
    EXPECT_LT(distance_to_path(path, {210, 120}), 2.0);
    EXPECT_LT((cat->location - Vec2(265, 160)).length(), 2.0);
}

TEST_F(CatBodyTest, BroomToDeskWalksStraight) {
    cat->set_location(StateKind::Cleaning);
    // Clears the sweep's start tic, so the walk begins without a sway and the line below can start
    // at x = 210.
    cat->walk_around_tic.reset();
    const std::vector<Vec2> path = walk(StateKind::Idle);
    // The whole line runs 55 across and 60 down, so a point on it has equal cross products; at the
    // desk both are 55 * 60 = 3300.
    for (const Vec2& p : path) {
        // On the line from (210, 100) to (265, 160).
        EXPECT_NEAR((p.x - 210) * 60, (p.y - 100) * 55, 1e-6);
    }
}

// The four-step walk cycle returns through its middle frame, and each direction has its own
// frames. Taking one sample every 4 of the 16 updates gives each step once.
TEST_F(CatBodyTest, WalkingFramesAndMirroring) {
    struct Case {
        const char* name;
        StateKind from, to;
        std::vector<int> frames;
        bool mirrored;
    };
    const Case cases[] = {
        {"left, from the desk", StateKind::Idle, StateKind::Synthesizing, {3, 4, 5, 4}, false},
        {"right, from the sofa", StateKind::Sleeping, StateKind::Idle, {6, 7, 8, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cat = std::make_unique<CatBody>();
        cat->set_location(c.from);
        std::vector<int> seen;
        for (int i = 0; i < 16; ++i) {
            cat->update(c.to, false);
            // Must hold before the frame number is read, since a resting cat may have none to
            // dereference.
            ASSERT_EQ(cat->state, CatBodyState::Walking);
            EXPECT_EQ(cat->is_mirrored(), c.mirrored);
            if (i % 4 == 0) seen.push_back(*cat->sprite_index);
        }
        // Sampled at tics 1, 5, 9 and 13 of the body's own cycle.
        EXPECT_EQ(seen, c.frames);
    }
}

// The target is straight below at the same x, so there is no sideways movement to choose a
// direction from and the cat stays unmirrored. One step adds 1.4 to y.
TEST_F(CatBodyTest, StraightDownIsNotMirrored) {
    cat->location = {165, 120};
    cat->update(StateKind::Synthesizing, false);
    EXPECT_EQ(cat->state, CatBodyState::Walking);
    EXPECT_FALSE(cat->flip_x);
    EXPECT_FALSE(cat->is_mirrored());
    EXPECT_EQ(cat->location, Vec2(165, 121.4));
}

// These two spots are exchanged by a jump: a single update puts the cat at the other one with no
// walk between. The third update confirms that it stays at rest and without a shadow.
TEST_F(CatBodyTest, SleepingAndReadingSwapSpotsInOneFrame) {
    cat->set_location(StateKind::Sleeping);
    cat->update(StateKind::Reading, false);
    EXPECT_EQ(cat->location, Furniture::cat_location(FurnitureKind::Bookshelf));
    cat->update(StateKind::Sleeping, false);
    EXPECT_EQ(cat->location, Furniture::cat_location(FurnitureKind::Sofa));
    cat->update(StateKind::Sleeping, false);
    EXPECT_NE(cat->state, CatBodyState::Walking);
    EXPECT_FALSE(cat->shadow_location().has_value());
}

TEST_F(CatBodyTest, SweepStartsOnArrivalSwaysRightAndEndsWithTheActivity) {
    cat->set_location(StateKind::Cleaning);
    cat->update(StateKind::Cleaning, false);  // tic 1: arrival
    EXPECT_TRUE(cat->is_cleaning());
    EXPECT_EQ(cat->walk_around_tic, 1);
    EXPECT_EQ(cat->location, Vec2(210, 100));
    cat->update(StateKind::Cleaning, false);  // tic 2: the sway begins
    // The sway is 30 * sin((tic - start) / 60) to the right of x = 210. With the start at tic 1,
    // tic 2 gives sin(1/60), about half a pixel.
    EXPECT_DOUBLE_EQ(cat->location.x, 210 + 30 * std::sin(1.0 / 60));
    // At tic 96 the angle is 95 / 60 = 1.583, just past a quarter turn of 1.571, so x is almost at
    // its limit of 210 + 30 = 240.
    run_until(2 + 94, StateKind::Cleaning);  // a quarter swing later: near the right end
    EXPECT_NEAR(cat->location.x, 240, 0.1);
    EXPECT_EQ(cat->location.y, 100);
    EXPECT_FALSE(cat->is_mirrored());
    // One update with another activity ends the sweep in mid-swing and starts the walk.
    cat->update(StateKind::Idle, false);
    EXPECT_FALSE(cat->is_cleaning());
    EXPECT_EQ(cat->state, CatBodyState::Walking);
}

TEST_F(CatBodyTest, WalkingToTheBroomStartsTheSweepOnArrival) {
    cat->set_location(StateKind::Idle);
    const std::vector<Vec2> path = walk(StateKind::Cleaning);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(cat->is_cleaning());
    // walk() stops right after the arrival update, so the sweep's start must equal the current
    // tic.
    EXPECT_EQ(cat->walk_around_tic, cat->tic);
    EXPECT_FALSE(cat->state.has_value());
}

}  // namespace cat_body_test
