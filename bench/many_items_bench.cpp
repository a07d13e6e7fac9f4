// A save holding 100,000 items, far past what play makes: the restoring start (reading,
// rebuilding every item, the first frame's update and draw), one frame of play after it, and
// the frame of a press, which saves all of them, on the headless backend (saving on the disk of
// the current folder). Play needs a frame within 1/30 s.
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

// Presses on the caldron and the desk in turn: each sets another activity and saves.
void BM_PressWith100000Items(benchmark::State& bench) {
    LogCapture quiet;
    game_test::GameHarness game;
    game.write_restorable_save({{"stt", 0}, {"itm", many_items()}}, 600);
    game.start();
    game.run_until_tic(100);
    bool caldron = true;
    for (auto _ : bench) {
        game.mouse_down(caldron ? 165 : 280, caldron ? 200 : 150);
        game.frame();
        bench.PauseTiming();
        game.mouse_up();
        game.frames(3);
        quiet.clear();
        caldron = !caldron;
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_PressWith100000Items)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
