// A save holding 100,000 items, far past what play makes: the restoring start (reading,
// rebuilding every item, the first frame's update and draw) and one frame of play after it, on
// the headless backend. Play needs a frame within 1/30 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/game_harness.h"
#include "../tests/support/log_capture.h"

namespace {

constexpr int StoredItems = 100000;

nlohmann::ordered_json many_items() {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < StoredItems; ++i) items.push_back({1 + i % 2, 0.005 + (i % 995) * 0.001});
    return items;
}

void BM_StartWith100000Items(benchmark::State& bench) {
    LogCapture quiet;
    const auto items = many_items();
    for (auto _ : bench) {
        bench.PauseTiming();
        auto game = std::make_unique<game_test::GameHarness>();
        game->write_restorable_save({{"stt", 0}, {"itm", items}}, 600);
        bench.ResumeTiming();
        game->start();
        game->frame();
        bench.PauseTiming();
        game.reset();
        quiet.clear();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_StartWith100000Items)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_FrameWith100000Items(benchmark::State& bench) {
    LogCapture quiet;
    game_test::GameHarness game;
    game.write_restorable_save({{"stt", 0}, {"itm", many_items()}}, 600);
    game.start();
    game.run_until_tic(100);
    quiet.clear();
    for (auto _ : bench) {
        game.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWith100000Items)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
