#include "world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace world_test {

constexpr double StartTime = 1712000000.0;
constexpr double RealDay = 4500.0;  // wall-clock seconds in a game day

TEST(World, ConstantsAndConstruction) {
    FakeClock clock(StartTime);
    const World world;
    EXPECT_EQ(World::ScreenSize, Vec2(320, 240));
    EXPECT_STREQ(World::Title, "Fernwhistle");
    EXPECT_STREQ(World::Version, "1.00");
    EXPECT_EQ(World::BgIndex, 0);
    EXPECT_EQ(World::TimeScale, 12);
    EXPECT_EQ(World::Fps, 30);
    EXPECT_EQ(World::one_day_time(), 54000);
    EXPECT_EQ(world.start_time, StartTime);
    EXPECT_EQ(world.tic, 0);
    EXPECT_EQ(world.day_change_tic, -86400);
    EXPECT_EQ(world.real_elapsed_time, 0.0);
    EXPECT_EQ(world.real_delta_time, 0.0);
}

TEST(World, FirstFrameIsTicOneFarFromAnyDayChange) {
    FakeClock clock(StartTime);
    World world;
    clock.advance(1.0 / 30);
    world.update();
    EXPECT_EQ(world.tic, 1);
    EXPECT_EQ(world.tic - world.day_change_tic, 86401);
    EXPECT_NEAR(world.real_delta_time, 1.0 / 30, 1e-6);
    EXPECT_DOUBLE_EQ(world.game_delta_time(), world.real_delta_time * 12);
}

TEST(World, DayChangedLooksAtHalfOpenSpan) {
    struct Case {
        double time0, diff;
        bool changed;
    } cases[] = {
        {0, 0, false},        {54000, 0, false},   {54000, 10, false},
        {53999, 1, true},     {53999, 0.5, false}, {53999.9, 0.2, true},
        {100, 54000, true},   {-1, 1, true},       {108000 - 600, 600, true},
        {108000, 600, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(World::day_changed(c.time0, c.diff), c.changed) << c.time0 << " + " << c.diff;
    }
}

// Runs frames of `step` wall seconds until the clock reaches `until`; returns what they printed.
std::string run_frames(World& world, FakeClock& clock, double step, double until) {
    LogCapture logged;
    while (clock.now < until) {
        clock.advance(step);
        world.update();
    }
    return logged.take();
}

TEST(World, SteadyFramesReportADayBoundaryOnce) {
    FakeClock clock(StartTime);
    World world;
    const double step = 1.0 / 30;
    const std::string out = run_frames(world, clock, step, StartTime + RealDay + 1);
    EXPECT_EQ(out.find("day changed"), out.rfind("day changed"));
    ASSERT_NE(out.find("day changed"), std::string::npos);
    EXPECT_EQ(out, "day changed " + std::to_string(world.day_change_tic) + "\n");
    // The reporting frame is the last one before game time passes the boundary.
    const long long frames_to_boundary = static_cast<long long>(RealDay / step);
    EXPECT_NEAR(static_cast<double>(world.day_change_tic), frames_to_boundary, 1.0);
}

TEST(World, ShorterNextStepReportsTheSameBoundaryAgain) {
    const double start = 1000.0;
    FakeClock clock(start);
    World world;
    world.real_elapsed_time = 53995.0 / 12;
    LogCapture logged;
    clock.set(start + 53998.0 / 12);  // a step of 3 game seconds: the span reaches 54001
    world.update();
    clock.set(start + 53999.5 / 12);  // a step of 1.5: the span reaches 54001 again
    world.update();
    EXPECT_EQ(logged.take(), "day changed 1\nday changed 2\n");
    EXPECT_EQ(world.day_change_tic, 2);
}

TEST(World, RestoredAbsenceOfADayReportsInFirstFrame) {
    FakeClock clock(StartTime);
    World world;
    world.start_time = StartTime - 10 * RealDay;
    world.real_elapsed_time = 8 * RealDay + 100;  // saved about two game days ago
    LogCapture logged;
    world.update();
    EXPECT_EQ(logged.take(), "day changed 1\n");
    EXPECT_EQ(world.day_change_tic, 1);
    EXPECT_DOUBLE_EQ(world.real_delta_time, 2 * RealDay - 100);
    EXPECT_DOUBLE_EQ(world.real_elapsed_time, 10 * RealDay);
}

TEST(World, DayCountAndTimeOfDayReadTheClockAtTheCall) {
    FakeClock clock(StartTime);
    World world;
    clock.set(StartTime + 2 * RealDay + 10);
    EXPECT_EQ(world.elapsed_day(), 2);
    EXPECT_DOUBLE_EQ(world.time_in_day(), 120);
    EXPECT_DOUBLE_EQ(world.game_elapsed_time(), 2 * 54000 + 120);
    clock.set(StartTime - 10);  // before the start: still a time of day in [0, 54000)
    EXPECT_EQ(world.elapsed_day(), -1);
    EXPECT_DOUBLE_EQ(world.time_in_day(), 54000 - 120);
    clock.set(StartTime - 1e-12);
    EXPECT_GE(world.time_in_day(), 0.0);
    EXPECT_LT(world.time_in_day(), 54000.0);
}

// A clock set back gives a negative step, and the day-change test takes it as it is: from the
// new time, one step further back.
TEST(World, ClockSetBackPassesANegativeStepOnUnchanged) {
    const struct {
        double from, to;  // wall-clock seconds after the start
        bool reported;
    } cases[] = {
        {RealDay - 1, 100, true},  // 53988 -> 1200 game seconds: the test spans 1200 - 52788
        {200, 100, false},         // 2400 -> 1200: the test spans 1200 down to 0
        {300, 100, true},          // 3600 -> 1200: the test spans 1200 down to -1200
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        FakeClock clock(StartTime + c.to);
        World world;
        world.start_time = StartTime;
        world.real_elapsed_time = c.from;  // the previous frame's reading
        LogCapture logged;
        world.update();
        EXPECT_EQ(logged.take(), c.reported ? "day changed 1\n" : "");
        EXPECT_EQ(world.day_change_tic, c.reported ? 1 : -86400);
        EXPECT_DOUBLE_EQ(world.real_delta_time, c.to - c.from);
        EXPECT_DOUBLE_EQ(world.game_delta_time(), (c.to - c.from) * World::TimeScale);
        EXPECT_DOUBLE_EQ(world.real_elapsed_time, c.to);
        clock.set(StartTime + c.to + 1);
        world.update();
        EXPECT_DOUBLE_EQ(world.real_delta_time, 1);
    }
}

TEST(World, AbsurdStartTimeDoesNotBreakDayCount) {
    FakeClock clock(StartTime);
    World world;
    world.start_time = 1e300;
    EXPECT_LT(world.elapsed_day(), 0);
    world.start_time = 1e-300;
    EXPECT_GT(world.elapsed_day(), 0);
    // Far beyond any 64-bit count, the day is still the exact whole number below the time.
    world.start_time = 1e25;
    EXPECT_EQ(world.elapsed_day(), std::floor((StartTime - 1e25) * 12 / 54000));
    EXPECT_LT(world.elapsed_day(), -1e21);
}

}  // namespace world_test
