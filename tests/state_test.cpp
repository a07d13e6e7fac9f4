/*
 * Checks the game's rules by running State::update over chosen spans of game time and comparing
 * the resulting record, flags and log text. Each frame is set up in World and the fake clock: one
 * value says how long the span is, the other at what game time it starts. State cuts the span into
 * steps of at most 600 seconds and applies a furniture press in the last one, so a long catch-up
 * and a live frame go through the same rules. Most tests write a starting record straight into
 * curr_params, run one or two frames and read it back.
 */
#include "state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/services/stop_request.h"
#include "support/fake_clock.h"
#include "support/fixed_quality.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace state_test {

// Any start other than zero would do; it only has to match world.start_time, so that elapsed time
// counts from it.
constexpr double StartTime = 1000.0;

// Drives a State through a World whose clock the test sets in game seconds.
class StateTest : public testing::Test {
  protected:
    FakeClock clock{StartTime};
    FixedQuality quality{0.008};
    LogCapture logged;
    // The world has to be declared before state, which is constructed from it.
    World world;
    State state{world};

    StateTest() { world.start_time = StartTime; }

    // One frame: the world reports a span of `span` game seconds and the game time `elapsed`,
    // as the shell's frame would hand them over.
    void run(double span, double elapsed, FurnitureKind press = FurnitureKind::Empty) {
        // The clock and the world count real seconds while the tests speak in game seconds, hence
        // the division. The two arguments are independent: a second call does not go on from the
        // first unless the test passes a later elapsed value.
        clock.set(StartTime + elapsed / World::TimeScale);
        world.real_delta_time = span / World::TimeScale;
        state.update(press);
    }

    std::string run_captured(double span, double elapsed,
                             FurnitureKind press = FurnitureKind::Empty) {
        // Drops what earlier frames logged, so the returned text belongs to this frame alone.
        logged.clear();
        run(span, elapsed, press);
        return logged.take();
    }

    // The record of the live frame that crosses the start of a day.
    void set_up_synthesizing_before_day_start() {
        // Health 0.9 differs on purpose from the 0.9008 that sleeping gives with this one item (1
        // - 0.0992), so the tests can see that the sleep took place.
        Params& p = state.curr_params;
        p.stt = StateKind::Synthesizing;
        p.stm = 0.5;
        p.hlt = 0.9;
        p.cct = 0.7;
        p.ext = 100;
        p.mxt = 7000;
        p.skl = 1.008;
        give_items(1, 0.008);
    }

    // Each item adds (1 - quality) / 10 to cha(), so one item of quality 0.008 gives 0.0992.
    void give_items(int count, double item_quality) {
        for (int i = 0; i < count; ++i) {
            state.curr_params.itm.push_back(
                Item::of_raw_quality(ItemKind::Neutralizer, item_quality));
        }
    }
};

// ---- the worked examples

const char* const HourBlockHead =
    "Creating item of quality 0.009791666666666667\n"
    "Elapsed time: 1.000 h\n"
    "Params:\n";

// 43200 game seconds are replayed as 72 steps. The item appears in step 26, and the final values
// equal the last row of HourRows. The block is printed once for the whole catch-up, with the
// elapsed time taken from the clock (3600 s = 1.000 h), not from the span.
TEST_F(StateTest, OneHourCatchUpFromResetRecordPrintsExactBlock) {
    const std::string out = run_captured(43200, 3600);
    EXPECT_EQ(
        out, std::string(HourBlockHead) +
                 " act: FurnitureKind.Empty   stt: StateKind.Synthesizing   stm: 0.59   hlt: 0.90\n"
                 " cct: 1.00   ext: 43200.00   idt: 0.00   mxt: 10800.00   rdt: 0.00\n"
                 " slt: 0.00   clt: 0.00   cha: 0.10   skl: 1.01   mny: 100.00\n"
                 "[(ItemKind.Neutralizer, 0.008), ]\n");
    const Params& p = state.curr_params;
    EXPECT_NEAR(p.stm, 0.5878, 1e-9);
    EXPECT_NEAR(p.hlt, 0.9008, 1e-9);
    EXPECT_DOUBLE_EQ(p.cct, 1.0);
    EXPECT_DOUBLE_EQ(p.mxt, 10800);
    EXPECT_NEAR(p.skl, 1.008, 1e-12);
    EXPECT_NEAR(p.cha(), 0.0992, 1e-12);
    ASSERT_EQ(p.itm.size(), 1u);
    EXPECT_DOUBLE_EQ(p.itm[0].quality(), 0.008);
    // The flags cover the whole catch-up, not just its last step: the item was made in step 26 and
    // the idle timer last passed a minute in step 53, while step 72 merely goes on synthesizing.
    EXPECT_TRUE(state.items_changed);
    EXPECT_TRUE(state.state_changed);
    EXPECT_TRUE(state.pump_up);
    EXPECT_FALSE(state.has_day_change);
    EXPECT_FALSE(state.ignored);
    EXPECT_DOUBLE_EQ(state.last_log_time, 3600);
}

// The press lands in step 72 only. That step still adds its 600 seconds to mxt and drains stamina
// as without a press, then switches to Reading, resets ext and takes 0.05 off the concentration.
TEST_F(StateTest, OneHourCatchUpWithPressInLastStep) {
    const std::string out = run_captured(43200, 3600, FurnitureKind::Bookshelf);
    EXPECT_EQ(out,
              std::string(HourBlockHead) +
                  " act: FurnitureKind.Bookshelf   stt: StateKind.Reading   stm: 0.59   hlt: 0.90\n"
                  " cct: 0.95   ext: 0.00   idt: 0.00   mxt: 10800.00   rdt: 0.00\n"
                  " slt: 0.00   clt: 0.00   cha: 0.10   skl: 1.01   mny: 100.00\n"
                  "[(ItemKind.Neutralizer, 0.008), ]\n");
    // last_params is the record as it stood before the final step, so it shows neither the press
    // nor the new activity.
    EXPECT_EQ(state.last_params->act, FurnitureKind::Empty);
    EXPECT_EQ(state.last_params->stt, StateKind::Synthesizing);
    EXPECT_TRUE(state.state_changed);
    EXPECT_FALSE(state.ignored);
}

// One checkpoint of the hour. The rows must be in ascending order of step, because the test walks
// them with a single pointer.
struct HourRow {
    int step;
    StateKind stt;
    double stm, hlt, cct, ext, idt, mxt, slt, skl;
    std::size_t items;
};

// Values after selected steps of the hour, to six decimals.
const HourRow HourRows[] = {
    {1, StateKind::Idle, 0.800000, 1.000000, 1.000000, 600, 600, 0, 0, 1.000000, 0},
    {2, StateKind::Synthesizing, 0.800000, 1.000000, 0.983333, 1200, 0, 0, 0, 1.000000, 0},
    {3, StateKind::Synthesizing, 0.779167, 1.000000, 0.966667, 1800, 0, 600, 0, 1.000000, 0},
    {7, StateKind::Synthesizing, 0.695833, 1.000000, 0.900000, 4200, 0, 3000, 0, 1.000000, 0},
    {8, StateKind::Synthesizing, 0.675000, 1.000000, 0.916667, 4800, 0, 3600, 0, 1.000000, 0},
    {13, StateKind::Synthesizing, 0.570833, 1.000000, 1.000000, 7800, 0, 6600, 0, 1.000000, 0},
    {25, StateKind::Synthesizing, 0.320833, 1.000000, 1.000000, 15000, 0, 13800, 0, 1.000000, 0},
    {26, StateKind::Idle, 0.300000, 1.000000, 0.979167, 15600, 0, 0, 0, 1.008000, 1},
    {27, StateKind::Idle, 0.300000, 1.000000, 0.989167, 16200, 600, 0, 0, 1.008000, 1},
    {28, StateKind::Sleeping, 0.300000, 1.000000, 1.000000, 16800, 0, 0, 0, 1.008000, 1},
    {29, StateKind::Sleeping, 0.341667, 0.900800, 1.000000, 17400, 0, 0, 600, 1.008000, 1},
    {30, StateKind::Sleeping, 0.379200, 0.900800, 1.000000, 18000, 0, 0, 1200, 1.008000, 1},
    {46, StateKind::Sleeping, 0.979733, 0.900800, 1.000000, 27600, 0, 0, 10800, 1.008000, 1},
    {47, StateKind::Sleeping, 1.000000, 0.900800, 1.000000, 28200, 0, 0, 11400, 1.008000, 1},
    {52, StateKind::Idle, 1.000000, 0.900800, 1.000000, 31200, 0, 0, 0, 1.008000, 1},
    {53, StateKind::Idle, 1.000000, 0.900800, 1.000000, 31800, 600, 0, 0, 1.008000, 1},
    {54, StateKind::Synthesizing, 1.000000, 0.900800, 1.000000, 32400, 0, 0, 0, 1.008000, 1},
    {55, StateKind::Synthesizing, 0.977100, 0.900800, 1.000000, 33000, 0, 600, 0, 1.008000, 1},
    {72, StateKind::Synthesizing, 0.587800, 0.900800, 1.000000, 43200, 0, 10800, 0, 1.008000, 1},
};

// Runs the same hour as 72 separate frames of 600 seconds, which must end in the same record as
// the single catch-up. The rows show the turns: the idle timer starts a synthesis in step 2, the
// item is done in step 26 after 14400 seconds, stamina 0.3 leads to sleep in step 28, and sleep
// ends after 14400 seconds in step 52.
TEST_F(StateTest, OneHourStepByStepMatchesTable) {
    const HourRow* row = std::begin(HourRows);
    for (int step = 1; step <= 72; ++step) {
        // The last frame starts at 46200 and ends at 46800, short of the day start at 54000, so no
        // day change disturbs the table.
        run(600, 3600 + (step - 1) * 600.0);
        if (row == std::end(HourRows) || row->step != step) continue;
        SCOPED_TRACE("after step " + std::to_string(step));
        const Params& p = state.curr_params;
        EXPECT_EQ(p.stt, row->stt);
        EXPECT_NEAR(p.stm, row->stm, 1e-6);
        EXPECT_NEAR(p.hlt, row->hlt, 1e-6);
        EXPECT_NEAR(p.cct, row->cct, 1e-6);
        EXPECT_NEAR(p.ext, row->ext, 1e-6);
        EXPECT_NEAR(p.idt, row->idt, 1e-6);
        EXPECT_NEAR(p.mxt, row->mxt, 1e-6);
        EXPECT_NEAR(p.slt, row->slt, 1e-6);
        EXPECT_NEAR(p.skl, row->skl, 1e-6);
        EXPECT_EQ(p.itm.size(), row->items);
        ++row;
    }
    // Fails if a row was skipped, for example because its step is out of order.
    EXPECT_EQ(row, std::end(HourRows));
}

// The span is counted forward from the elapsed time: 53999.8 + 0.4 passes 54000, where a day
// starts. The character sleeps within this one frame, so stamina rises to its cap of 1 and health
// becomes 1 - 0.0992 = 0.9008. The unfinished synthesis keeps its timer at 7000, without the
// frame's 0.4 seconds, while ext does grow by them.
TEST_F(StateTest, LiveFrameAcrossDayStartSleepsAtOnce) {
    Params& p = state.curr_params;
    set_up_synthesizing_before_day_start();
    const std::string out = run_captured(0.4, 53999.8);
    // Nothing but the day's line before the progress block (whose text the next test checks).
    EXPECT_EQ(out.rfind("Day changed.\nElapsed time: ", 0), 0u) << out;
    EXPECT_EQ(p.stt, StateKind::Idle);
    EXPECT_DOUBLE_EQ(p.stm, 1.0);
    EXPECT_NEAR(p.hlt, 0.9008, 1e-12);
    EXPECT_DOUBLE_EQ(p.cct, 1.0);
    EXPECT_DOUBLE_EQ(p.slt, 0.0);
    EXPECT_DOUBLE_EQ(p.mxt, 7000);
    EXPECT_NEAR(p.ext, 100.4, 1e-9);
    EXPECT_TRUE(state.has_day_change);
    EXPECT_TRUE(state.state_changed);
    EXPECT_FALSE(state.items_changed);
}

// The 15.000 h is 53999.8 / 3600 = 14.99994 rounded for print, not a sign that the clock has
// passed the day start.
TEST_F(StateTest, ProgressBlockFollowsDayChangeLine) {
    set_up_synthesizing_before_day_start();
    const std::string out = run_captured(0.4, 53999.8);
    EXPECT_EQ(out,
              "Day changed.\n"
              "Elapsed time: 15.000 h\n"
              "Params:\n"
              " act: FurnitureKind.Empty   stt: StateKind.Idle   stm: 1.00   hlt: 0.90\n"
              " cct: 1.00   ext: 100.40   idt: 0.00   mxt: 7000.00   rdt: 0.00\n"
              " slt: 0.00   clt: 0.00   cha: 0.10   skl: 1.01   mny: 100.00\n"
              "[(ItemKind.Neutralizer, 0.008), ]\n");
}

// ---- the press gate and forced sleep

struct GateCase {
    const char* name;
    StateKind start;
    double stm;
    FurnitureKind press;
    StateKind expected;
    bool ignored;
};

// Caldron, bookshelf and desk are refused at stamina 0.2 or less, while sofa and broom are
// accepted. Below 0.1, but not at it, the step ends in sleep, except when the broom is pressed in
// that same step. A refused press does not prevent the forced sleep, so one row expects both
// Sleeping and ignored.
const GateCase GateCases[] = {
    {"caldron at exactly low stamina", StateKind::Idle, 0.2, FurnitureKind::Caldron,
     StateKind::Idle, true},
    {"bookshelf at exactly low stamina", StateKind::Idle, 0.2, FurnitureKind::Bookshelf,
     StateKind::Idle, true},
    {"desk at exactly low stamina", StateKind::Reading, 0.2, FurnitureKind::Desk,
     StateKind::Reading, true},
    {"sofa at exactly low stamina", StateKind::Idle, 0.2, FurnitureKind::Sofa, StateKind::Sleeping,
     false},
    {"broom at exactly low stamina", StateKind::Idle, 0.2, FurnitureKind::Broom,
     StateKind::Cleaning, false},
    {"caldron above low stamina", StateKind::Idle, 0.21, FurnitureKind::Caldron,
     StateKind::Synthesizing, false},
    {"desk above low stamina", StateKind::Reading, 0.21, FurnitureKind::Desk, StateKind::Idle,
     false},
    {"no press at exactly very low", StateKind::Idle, 0.1, FurnitureKind::Empty, StateKind::Idle,
     false},
    {"no press below very low", StateKind::Idle, 0.0999, FurnitureKind::Empty, StateKind::Sleeping,
     false},
    {"reading below very low", StateKind::Reading, 0.05, FurnitureKind::Empty, StateKind::Sleeping,
     false},
    {"refused press below very low", StateKind::Idle, 0.05, FurnitureKind::Caldron,
     StateKind::Sleeping, true},
    {"broom below very low", StateKind::Idle, 0.05, FurnitureKind::Broom, StateKind::Cleaning,
     false},
    {"cleaning without items below very low", StateKind::Cleaning, 0.05, FurnitureKind::Empty,
     StateKind::Sleeping, false},
};

TEST_F(StateTest, PressGateAndForcedSleep) {
    for (const auto& c : GateCases) {
        SCOPED_TRACE(c.name);
        state.curr_params.reset();
        state.curr_params.stt = c.start;
        state.curr_params.stm = c.stm;
        state.curr_params.ext = 50;
        run(1.0, 5000, c.press);
        EXPECT_EQ(state.curr_kind(), c.expected);
        EXPECT_EQ(state.ignored, c.ignored);
        // The press is recorded in act even when it was refused.
        EXPECT_EQ(state.curr_params.act, c.press);
        // Any press resets ext, also a refused one; without a press the one-second frame takes it
        // from 50 to 51.
        EXPECT_DOUBLE_EQ(state.curr_params.ext, c.press == FurnitureKind::Empty ? 51.0 : 0.0);
    }
}

// Items still to be sold keep the cleaning going at stamina 0.05; the last row of GateCases shows
// the same record without items falling asleep.
TEST_F(StateTest, CleaningWithItemsIsNeverForcedToSleep) {
    state.curr_params.stt = StateKind::Cleaning;
    state.curr_params.stm = 0.05;
    give_items(3, 0.5);
    run(1.0, 5000);
    EXPECT_EQ(state.curr_kind(), StateKind::Cleaning);
}

// The press cost takes the place of the usual drift: with ext at 5000 concentration would
// otherwise rise by 1/36000 in this second, which the exact comparison would notice.
TEST_F(StateTest, RefusedPressStillCostsConcentrationUnlessIdle) {
    Params& p = state.curr_params;
    p.stt = StateKind::Reading;
    p.stm = 0.15;
    p.cct = 0.6;
    p.ext = 5000;
    run(1.0, 5000, FurnitureKind::Caldron);
    EXPECT_TRUE(state.ignored);
    EXPECT_EQ(p.stt, StateKind::Reading);
    EXPECT_DOUBLE_EQ(p.ext, 0.0);
    EXPECT_DOUBLE_EQ(p.cct, 0.6 - 0.05);

    p.stt = StateKind::Idle;
    // Keeps the idle timer away from the 60-second mark, whose bonus of 0.01 would blur the
    // result.
    p.idt = 0;
    p.cct = 0.6;
    run(1.0, 5001, FurnitureKind::Caldron);
    EXPECT_TRUE(state.ignored);
    EXPECT_DOUBLE_EQ(p.cct, 0.6);
}

// Leaving a synthesis for Idle costs concentration as much as the step drains from stamina, here
// 0.5 * 600 / 14400 = 0.0208, and not the 0.05 that a press costs elsewhere. Row 26 of HourRows
// shows the same cost when a synthesis finishes by itself.
TEST_F(StateTest, DeskPressDuringSynthesizingKeepsTimerAndDrain) {
    Params& p = state.curr_params;
    p.stt = StateKind::Synthesizing;
    p.stm = 0.5;
    p.cct = 0.7;
    p.mxt = 1000;
    run(600, 5000, FurnitureKind::Desk);
    // The 1.0 is the health; lower health makes the drain larger, as with 0.0229 per step at
    // 0.9008 in HourRows.
    const double drain = (1 - 1.0 * 0.5) * 600 / 14400;
    EXPECT_EQ(p.stt, StateKind::Idle);
    EXPECT_DOUBLE_EQ(p.mxt, 1600);
    EXPECT_DOUBLE_EQ(p.cct, 0.7 - drain);
    EXPECT_DOUBLE_EQ(p.stm, 0.5 - drain);
    EXPECT_FALSE(state.ignored);
}

// ---- thresholds

TEST_F(StateTest, IdleTimerSwitchesOnlyAbove720) {
    struct Case {
        double idt_before;
        double stm;
        StateKind expected;
    } cases[] = {
        {120, 0.8, StateKind::Idle},
        {120.5, 0.8, StateKind::Synthesizing},
        {120.5, 0.4, StateKind::Synthesizing},
        {120.5, 0.39, StateKind::Sleeping},
    };
    // The 600-second step brings 120 to exactly 720, which still idles, and 120.5 to 720.5, which
    // switches. Stamina then picks the activity: 0.4 or more synthesizes, less sleeps. The switch
    // sets the timer back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idt_before);
        state.curr_params.reset();
        state.curr_params.idt = c.idt_before;
        state.curr_params.stm = c.stm;
        run(600, 5000);
        EXPECT_EQ(state.curr_kind(), c.expected);
        EXPECT_DOUBLE_EQ(state.curr_params.idt, c.expected == StateKind::Idle ? 720.0 : 0.0);
    }
}

// The sign depends on ext before the step. With 3600 the step ends at 4200 yet concentration still
// falls; only a value already above 3600 makes it rise.
TEST_F(StateTest, ExposureAboveOneHourRaisesConcentration) {
    struct Case {
        double ext;
        double expected_cct;
    } cases[] = {
        {3600, 0.5 - 600.0 / 36000},
        {3600.5, 0.5 + 600.0 / 36000},
        {0, 0.5 - 600.0 / 36000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        state.curr_params.reset();
        state.curr_params.stt = StateKind::Reading;
        state.curr_params.cct = 0.5;
        state.curr_params.ext = c.ext;
        run(600, 5000);
        EXPECT_DOUBLE_EQ(state.curr_params.cct, c.expected_cct);
    }
}

// The bonus comes once, in the step that carries the timer over 60: 59.5 to 60.5 earns 0.01 and
// sets the flag, 60.5 to 61.5 earns nothing and the flag is cleared again.
TEST_F(StateTest, PumpUpWhenIdleTimerPassesAMinute) {
    state.curr_params.idt = 59.5;
    state.curr_params.cct = 0.5;
    run(1.0, 5000);
    EXPECT_TRUE(state.pump_up);
    EXPECT_DOUBLE_EQ(state.curr_params.cct, 0.51);
    run(1.0, 5001);
    EXPECT_FALSE(state.pump_up);
    EXPECT_DOUBLE_EQ(state.curr_params.cct, 0.51);
}

// ---- how a span is cut into steps

TEST_F(StateTest, SpanIsCutIntoStepsWithThePressLast) {
    struct Case {
        double span;
        double last_step_idt_before;  // idle timer at the start of the last step
    } cases[] = {{600, 0}, {600.0001, 600}, {1200, 600}, {1200.5, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        state.curr_params.reset();
        state.curr_params.stm = 0.8;
        run(c.span, 5000, FurnitureKind::Sofa);
        EXPECT_EQ(state.last_params->act, FurnitureKind::Empty);
        EXPECT_NEAR(state.last_params->idt, c.last_step_idt_before, 1e-9);
        EXPECT_EQ(state.curr_params.act, FurnitureKind::Sofa);
        EXPECT_EQ(state.curr_kind(), StateKind::Sleeping);
    }
}

// Even without any time the press is a full one: it changes the activity, resets ext and costs
// 0.05. The idle timer keeps its 100, unlike when the timer itself causes the switch.
TEST_F(StateTest, ZeroSpanMovesNoTimerButPressTakesEffect) {
    Params& p = state.curr_params;
    p.idt = 100;
    p.ext = 200;
    run(0, 5000, FurnitureKind::Caldron);
    EXPECT_EQ(p.stt, StateKind::Synthesizing);
    EXPECT_DOUBLE_EQ(p.idt, 100);
    EXPECT_DOUBLE_EQ(p.mxt, 0);
    EXPECT_DOUBLE_EQ(p.ext, 0);
    EXPECT_DOUBLE_EQ(p.cct, 0.95);
}

// A negative span is treated as 0, so timers never run backwards and stamina is not given back.
TEST_F(StateTest, ClockSetBackRunsAsZeroSpan) {
    Params& p = state.curr_params;
    p.stt = StateKind::Reading;
    p.rdt = 100;
    p.ext = 200;
    p.stm = 0.5;
    run(-3600, 5000, FurnitureKind::Empty);
    EXPECT_DOUBLE_EQ(p.rdt, 100);
    EXPECT_DOUBLE_EQ(p.ext, 200);
    EXPECT_DOUBLE_EQ(p.stm, 0.5);
    EXPECT_FALSE(state.has_day_change);
}

// However long a span, the replay ends: beyond its bound it replays just the bound and says so.
TEST_F(StateTest, SpanBeyondTheBoundReplaysTheBoundWithOneLine) {
    constexpr double Bound = 6000;
    // The infinite span could never be used up by subtracting steps, so it ends only because of
    // the bound.
    for (const double span : {Bound + 0.001, 1e300, double(INFINITY)}) {
        SCOPED_TRACE(span);
        State bounded(world);
        bounded.set_max_catch_up_for_tests(Bound);
        bounded.curr_params.idt = state.curr_params.idt = 300;
        // Both start from the same record in every round; state still holds the result of the
        // round before.
        state.curr_params = bounded.curr_params;
        clock.set(StartTime + 5000.0 / World::TimeScale);
        world.real_delta_time = span / World::TimeScale;
        logged.clear();
        bounded.update(FurnitureKind::Caldron);
        ASSERT_FALSE(logged.lines().empty());
        EXPECT_EQ(logged.lines()[0].rfind("Catch-up cut short: ", 0), 0u) << logged.text();
        EXPECT_EQ(logged.count_starting("Catch-up cut short"), 1);

        // Running exactly the bound on the other State gives the reference. Comparing last_params
        // too shows that the press stayed in the last of the replayed steps.
        run(Bound, 5000, FurnitureKind::Caldron);
        EXPECT_EQ(bounded.curr_params.dict(), state.curr_params.dict());
        EXPECT_EQ(bounded.last_params->dict(), state.last_params->dict());
    }
}

// A stop request (SIGTERM) ends a catch-up between two steps and leaves the record as it was,
// so nothing half-replayed is saved; an ordinary frame, one step long, always completes.
TEST_F(StateTest, StopRequestEndsTheCatchUpAndLeavesTheRecord) {
    // At 600 seconds a step the thousand years would need 631,152,000 steps, so the first case
    // ends quickly only if the request is noticed between them. The 0.4-second frame has no gap
    // between steps and completes in spite of the request.
    const struct {
        const char* name;
        double span;
        bool stop;
        bool interrupted;
    } cases[] = {{"a thousand years, stop requested", 1000 * 365.25 * 86400 * 12, true, true},
                 {"an hour, stop requested", 3600 * 12, true, true},
                 {"one frame, stop requested", 0.4, true, false},
                 {"an hour, no stop", 3600 * 12, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        State fresh(world);
        const auto before = fresh.curr_params.dict();
        if (c.stop) fw::request_stop();
        clock.set(StartTime + 5000.0 / World::TimeScale);
        world.real_delta_time = c.span / World::TimeScale;
        fresh.update(FurnitureKind::Caldron);
        // The request lives outside the State, so it is cleared before the next case begins.
        fw::clear_stop_request();
        EXPECT_EQ(fresh.interrupted, c.interrupted);
        // Works in both directions: an interrupted record must be unchanged, and a completed one
        // must differ, since the accepted press alone alters it.
        EXPECT_EQ(fresh.curr_params.dict() == before, c.interrupted);
        if (!c.interrupted) {
            EXPECT_EQ(fresh.curr_kind(), StateKind::Synthesizing);
        }
    }
}

TEST_F(StateTest, SpanWithinTheBoundIsNotCut) {
    EXPECT_EQ(run_captured(54000 * 3, 1000).find("Catch-up cut"), std::string::npos);
}

// Two clock readings with four-digit years lie less than 10,000 years apart; every such span
// replays in full, and each of its 600-second steps comes off the remaining span exactly.
TEST(StateBound, CoversEveryFourDigitYearSpanWithExactSteps) {
    // 3652058 days separate the first day of year 1 from the last day of year 9999.
    const double year_one_to_9999 = 3652058.0 * 86400 * World::TimeScale;
    EXPECT_GE(State::MaxCatchUp, year_one_to_9999);
    // The gap between neighbouring doubles is at most 1/64 up to the bound. 600 is a whole
    // multiple of every such gap, so remaining - 600 is always representable and no rounding
    // builds up over the steps.
    EXPECT_LE(std::nextafter(State::MaxCatchUp, INFINITY) - State::MaxCatchUp, 1.0 / 64);
}

TEST_F(StateTest, CatchUpOverSeveralDaysPrintsDayChangeOnce) {
    const std::string out = run_captured(3 * 54000.0, 1000);
    // Equal first and last positions mean at most one match, but they also agree when there is
    // none, so the next check is needed. The span runs from 1000 to 163000 and passes three day
    // starts.
    EXPECT_EQ(out.find("Day changed."), out.rfind("Day changed."));
    EXPECT_NE(out.find("Day changed.\n"), std::string::npos);
    EXPECT_TRUE(state.has_day_change);
}

// Each frame tests its own span, 53999 to 54001 and then 53999.5 to 54000.5, with no memory that
// the day was already handled. The third starts after 54000 and reports nothing.
TEST_F(StateTest, DayStartInsideTwoConsecutiveFramesRunsTwice) {
    state.curr_params.stt = StateKind::Reading;
    run(2.0, 53999.0);
    EXPECT_TRUE(state.has_day_change);
    EXPECT_EQ(state.curr_kind(), StateKind::Idle);
    state.curr_params.stt = StateKind::Reading;
    run(1.0, 53999.5);
    EXPECT_TRUE(state.has_day_change);
    EXPECT_EQ(state.curr_kind(), StateKind::Idle);
    run(1.0, 54000.5);
    EXPECT_FALSE(state.has_day_change);
}

// The sleep at the day start lifts stamina to 1, but the rest of the step still decides by the
// 0.05 from before it and ends in forced sleep. In the second half 0.15 likewise refuses the
// caldron.
TEST_F(StateTest, DayChangeStepReadsStaminaFromBeforeTheSleep) {
    Params& p = state.curr_params;
    p.stt = StateKind::Reading;
    p.stm = 0.05;
    p.cct = 0.5;
    p.ext = 100;
    run(0.4, 53999.8);
    EXPECT_EQ(p.stt, StateKind::Sleeping);
    EXPECT_DOUBLE_EQ(p.stm, std::min(1.0, 0.05 + 1.0 * 1.5));
    EXPECT_DOUBLE_EQ(p.cct, 0.5 - 0.4 / 36000);  // the sleep's gain is replaced

    p.reset();
    p.stm = 0.15;
    run(0.4, 53999.8, FurnitureKind::Caldron);
    EXPECT_TRUE(state.ignored);
    EXPECT_EQ(p.stt, StateKind::Idle);
}

// ---- items made and sold

TEST_F(StateTest, BroomWithoutItemsReturnsNextStep) {
    Params& p = state.curr_params;
    p.stm = 0.15;
    run(1.0, 5000, FurnitureKind::Broom);
    EXPECT_EQ(p.stt, StateKind::Cleaning);
    EXPECT_DOUBLE_EQ(p.cct, 0.95);
    run(600, 5001);
    EXPECT_EQ(p.stt, StateKind::Idle);

    p.reset();
    p.stm = 0.05;
    run(1.0, 6000, FurnitureKind::Broom);
    EXPECT_EQ(p.stt, StateKind::Cleaning);
    run(600, 6001);
    EXPECT_EQ(p.stt, StateKind::Sleeping);
}

// The span makes two 600-second steps for two items. They bring 2.5 and 10, so money ends at
// 112.5, and with the stock empty the activity returns to Idle.
TEST_F(StateTest, CatchUpSellsOneItemPerStep) {
    Params& p = state.curr_params;
    p.stt = StateKind::Cleaning;
    p.stm = 0.5;
    give_items(1, 0.25);
    p.itm.push_back(Item::of_raw_quality(ItemKind::Bomb, 0.5));
    run(1200, 5000);
    EXPECT_TRUE(p.itm.empty());
    EXPECT_DOUBLE_EQ(p.mny, 100 + 2.5 + 10);
    EXPECT_EQ(p.stt, StateKind::Idle);
    EXPECT_TRUE(state.items_changed);
    EXPECT_TRUE(state.state_changed);
}

// The sale comes when clt reaches 300 exactly, not above it: 299 sells nothing, one more second
// sells one item and sets clt back to 0. The remaining item keeps the cleaning going.
TEST_F(StateTest, LiveCleaningSellsEveryFiveMinutes) {
    Params& p = state.curr_params;
    p.stt = StateKind::Cleaning;
    give_items(2, 0.5);
    run(299, 5000);
    EXPECT_EQ(p.itm.size(), 2u);
    run(1, 5299);
    EXPECT_EQ(p.itm.size(), 1u);
    EXPECT_DOUBLE_EQ(p.clt, 0.0);
    EXPECT_EQ(p.stt, StateKind::Cleaning);
}

// The first step takes the timer to 1300 and starts the synthesis; the second begins and ends in
// it. With no item made or sold, only a change in the last step would be reported.
TEST_F(StateTest, EarlyActivityChangeAloneDoesNotReportChange) {
    Params& p = state.curr_params;
    p.idt = 700;
    run(1200, 5000);
    EXPECT_EQ(p.stt, StateKind::Synthesizing);
    EXPECT_FALSE(state.state_changed);
    EXPECT_FALSE(state.items_changed);
}

// 14000 + 600 passes the 14400 seconds a synthesis takes, so it ends and returns to Idle, but with
// cha() at its cap of 1 it yields no item and no skill. Sleeping then sets health to 1 - 1 = 0.
TEST_F(StateTest, FullChaosMakesNoItemAndDropsHealth) {
    Params& p = state.curr_params;
    p.stt = StateKind::Synthesizing;
    p.mxt = 14000;
    give_items(11, 0.0);  // ten would sum to just under 1 in floating point
    ASSERT_DOUBLE_EQ(p.cha(), 1.0);
    EXPECT_EQ(run_captured(600, 5000).find("Creating item"), std::string::npos);
    EXPECT_EQ(p.stt, StateKind::Idle);
    EXPECT_EQ(p.itm.size(), 11u);
    EXPECT_DOUBLE_EQ(p.skl, 1.0);
    EXPECT_FALSE(state.items_changed);
    EXPECT_TRUE(state.state_changed);

    p.stt = StateKind::Sleeping;
    run(600, 5600);
    EXPECT_DOUBLE_EQ(p.hlt, 0.0);
}

// The gain is the larger of 1 and 2 percent of the skill. At 50 both are 1; at 100 the percentage
// wins with 2.
TEST_F(StateTest, ReadingRaisesSkillByOneThenByTwoPercent) {
    struct Case {
        double skl;
        double expected;
    } cases[] = {{1.0, 2.0}, {50.0, 51.0}, {100.0, 102.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skl);
        state.curr_params.reset();
        state.curr_params.stt = StateKind::Reading;
        state.curr_params.rdt = 7000;
        state.curr_params.skl = c.skl;
        run(600, 5000);
        EXPECT_DOUBLE_EQ(state.curr_params.skl, c.expected);
        EXPECT_EQ(state.curr_kind(), StateKind::Idle);
        EXPECT_DOUBLE_EQ(state.curr_params.rdt, 0.0);
    }
}

// A block needs more than 60 game seconds since the last one, counted from 0 at the start. 60 is
// not enough, 60.5 prints; then 120 is only 59.5 later and stays silent, and 121 prints again.
TEST_F(StateTest, ProgressLogAtMostOncePerMinuteOfGameTime) {
    EXPECT_EQ(run_captured(1, 60), "");
    EXPECT_NE(run_captured(1, 60.5).find("Elapsed time: 0.017 h\n"), std::string::npos);
    EXPECT_EQ(run_captured(1, 120), "");
    EXPECT_NE(run_captured(1, 121).find("Elapsed time:"), std::string::npos);
}

}  // namespace state_test
