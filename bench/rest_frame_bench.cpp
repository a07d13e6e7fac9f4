// Frames of the real scene at rest as the frame loop runs them on the headless backend: update,
// draw, and the decision whether to paint and present. Most frames at rest draw exactly what
// the one before drew, so they are not painted; the counters say how many were.
#include <benchmark/benchmark.h>

#include "../tests/support/game_harness.h"
#include "../tests/support/log_capture.h"
#include "platform/framework/framework.h"
#include "platform/framework/framework_state.h"

namespace {

void BM_RestFrameInTheLoop(benchmark::State& bench) {
    LogCapture quiet;  // the game's log lines are not what is measured
    game_test::GameHarness game;
    game.write_restorable_save({{"stt", 0}, {"idt", 0.0}}, 600);  // idling at its desk
    App& app = game.start();
    fw::HeadlessBackend& backend = *game.backend;
    backend.before_frame = [&game](int) {
        game.clock.advance(game_test::GameHarness::FrameSeconds);
    };
    const auto frames = [&](int count) {
        backend.set_frames_to_run(count);
        fw::run([&app] { app.update(); }, [&app] { app.show(); });
    };
    frames(300);  // past the title card and the face close-up
    const long painted_before = fw::state().draws.painted_frames();
    const long kept_before = fw::state().draws.kept_frames();
    const int presents_before = backend.present_count();
    constexpr int Batch = 30;  // one second of frames
    for (auto _ : bench) frames(Batch);
    const double batches = static_cast<double>(bench.iterations());
    bench.counters["painted_per_s"] =
        (fw::state().draws.painted_frames() - painted_before) / batches;
    bench.counters["kept_per_s"] = (fw::state().draws.kept_frames() - kept_before) / batches;
    bench.counters["presents_per_s"] = (backend.present_count() - presents_before) / batches;
}
// One iteration is one second of game (30 frames).
BENCHMARK(BM_RestFrameInTheLoop)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
