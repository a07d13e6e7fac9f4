// Catch-up throughput: how many 600-second steps State::update replays per second when the game
// starts after a year away (630,720 steps). Also counts heap allocations per step, which the
// per-step copy of the record must not add to. The piles: a new cat with nothing, ten items the
// cat is told to sell, and a hundred good items that stay all year (a few more join them until
// the pile is fully chaotic).
#include <benchmark/benchmark.h>

#include "../tests/alloc/counting_allocator.h"
#include "../tests/support/log_capture.h"
#include "platform/services/wall_clock.h"
#include "state.h"

namespace {

constexpr double StartTime = 1000.0;
constexpr double YearWallSeconds = 365.0 * 24 * 3600;
constexpr long StepsPerYear = 630720;

void left_alone(State&) {}

void cleaning_with_ten_items(State& state) {
    state.curr_params.stt = StateKind::Cleaning;
    for (int i = 0; i < 10; ++i) {
        state.curr_params.itm.push_back(
            Item::of_raw_quality(ItemKind::Neutralizer, 0.05 * (i + 1)));
    }
}

void hundred_items_left_alone(State& state) {
    for (int i = 0; i < 100; ++i) {
        state.curr_params.itm.push_back(
            Item::of_raw_quality(ItemKind::Neutralizer, 0.95 + 0.0004 * i));
    }
}

template <void (*Setup)(State&)>
void BM_CatchUpOneYear(benchmark::State& bench) {
    LogCapture quiet;
    fw::set_wall_clock([] { return StartTime + YearWallSeconds; });
    Item::set_quality_source_for_tests([](double low, double high) { return (low + high) / 2; });
    long steps_allocations = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        World world;
        world.start_time = StartTime;
        world.real_delta_time = YearWallSeconds;
        State state(world);
        Setup(state);
        const long before = allocations;
        bench.ResumeTiming();
        state.update();
        bench.PauseTiming();
        steps_allocations += allocations - before;
        benchmark::DoNotOptimize(state.curr_params.stm);
        quiet.clear();
        bench.ResumeTiming();
    }
    fw::set_wall_clock(nullptr);
    Item::set_quality_source_for_tests(nullptr);
    bench.SetItemsProcessed(bench.iterations() * StepsPerYear);
    bench.counters["allocs_per_step"] =
        static_cast<double>(steps_allocations) / (bench.iterations() * StepsPerYear);
}

BENCHMARK_TEMPLATE(BM_CatchUpOneYear, left_alone)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CatchUpOneYear, cleaning_with_ten_items)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CatchUpOneYear, hundred_items_left_alone)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
