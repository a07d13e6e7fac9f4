// One typical frame of the game on the headless backend: the room layers, the cat and its
// overlays, the clock hands, the read-outs and the gauges.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"
#include "typical_frame.h"

namespace {

void BM_TypicalFrame(benchmark::State& state) {
    fw::reset();
    fw::set_backend(std::make_unique<fw::HeadlessBackend>());
    const TypicalFrame frame;
    for (auto _ : state) {
        frame.draw();
        benchmark::DoNotOptimize(fw::screen().pixels().data());
    }
    fw::reset();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The facade's own per-frame cost on an unchanged picture: compare, skip the present.
void BM_UnchangedFrameCheck(benchmark::State& state) {
    fw::reset();
    auto backend = std::make_unique<fw::HeadlessBackend>(1);
    fw::HeadlessBackend& headless = *backend;
    fw::set_backend(std::move(backend));
    fw::init(fw::Config{});
    for (auto _ : state) {
        headless.set_frames_to_run(1);
        fw::run([] {}, [] {});
    }
    fw::reset();
}
BENCHMARK(BM_UnchangedFrameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
