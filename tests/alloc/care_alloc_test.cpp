// A catch-up copies the parameter record once per step, up to 630,720 times for a year away;
// those copies must reuse the storage of the previous record instead of allocating.
#include <gtest/gtest.h>

#include "../support/fake_clock.h"
#include "../support/log_capture.h"
#include "counting_allocator.h"
#include "state.h"

namespace {

class CatchUpAllocationTest : public testing::Test {
  protected:
    LogCapture quiet;  // item creation logs a line
    FakeClock clock{1000.0};
    World world;
    State state{world};

    CatchUpAllocationTest() {
        world.start_time = 1000.0;
        state.last_log_time = 1e18;  // the progress block is text; this test is about the steps
    }

    void give_items(int count) {
        for (int i = 0; i < count; ++i) {
            state.curr_params.itm.push_back(Item::of_raw_quality(ItemKind::Neutralizer, 0.0));
        }
    }

    // Allocations made by one update spanning `steps` catch-up steps.
    long allocations_for(int steps) {
        clock.advance(steps * 50.0);
        world.real_delta_time = steps * 50.0;  // 600 game seconds per step
        const long before = allocations;
        state.update();
        return allocations - before;
    }
};

TEST_F(CatchUpAllocationTest, CatLeftAloneAllocatesNothingPerStep) {
    give_items(11);  // full chaos: no new items, so nothing but the copies could allocate
    allocations_for(1);
    EXPECT_EQ(allocations_for(20000), 0);
    EXPECT_EQ(state.curr_params.itm.size(), 11u);
}

TEST_F(CatchUpAllocationTest, CleaningCatAllocatesNothingPerStep) {
    give_items(11);
    state.curr_params.stt = StateKind::Cleaning;
    allocations_for(1);
    EXPECT_EQ(allocations_for(10), 0);
    EXPECT_TRUE(state.curr_params.itm.empty());
}

}  // namespace
