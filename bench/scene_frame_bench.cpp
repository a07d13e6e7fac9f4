// One frame of the real scene, update and draw, on the headless backend: the cat idling at the
// desk with a few items in the pile, past the title card.
#include <benchmark/benchmark.h>

#include "../tests/support/game_harness.h"
#include "../tests/support/log_capture.h"

namespace {

void BM_SceneFrame(benchmark::State& bench) {
    LogCapture quiet;  // the game's log lines are not what is measured
    game_test::GameHarness game;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (double q : {0.11, 0.52, 0.93, 0.34, 0.75}) items.push_back({1, q});
    game.write_restorable_save({{"stt", 0}, {"itm", items}}, 600);
    game.start();
    game.run_until_tic(300);
    for (auto _ : bench) {
        game.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
