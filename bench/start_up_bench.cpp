// The game's own share of start-up on the headless backend: building every object, the
// palette scan and all image and font loading, and the first start's save.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/game_harness.h"
#include "../tests/support/log_capture.h"

namespace {

void BM_StartUp(benchmark::State& bench) {
    LogCapture quiet;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto game = std::make_unique<game_test::GameHarness>();  // a fresh save folder
        bench.ResumeTiming();
        game->start();
        game->app.reset();
        bench.PauseTiming();
        game.reset();
        quiet.clear();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
