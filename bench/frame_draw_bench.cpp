// One typical frame of the game on the headless backend: the room layers, the cat and its
// overlays, the clock hands, the read-outs and the gauges.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/framework.h"
#include "platform/headless/headless_backend.h"

namespace {

const char* const TinyFont = R"(STARTFONT 2.1
FONTBOUNDINGBOX 8 8 0 -1
STARTCHAR box
ENCODING 48
DWIDTH 8 0
BBX 7 7 0 0
BITMAP
FE
82
BA
AA
BA
82
FE
ENDCHAR
ENDFONT
)";

// A layer with a see-through quarter, like the room overlays.
fw::Image pattern(int w, int h, int seed) {
    fw::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13 + seed) % 16;
            image.set(x, y, static_cast<fw::Index>(v < 4 ? 0 : v));
        }
    }
    return image;
}

void BM_TypicalFrame(benchmark::State& state) {
    fw::reset();
    fw::set_backend(std::make_unique<fw::HeadlessBackend>());
    const fw::Image layers[] = {pattern(320, 240, 1), pattern(320, 240, 2), pattern(320, 240, 3),
                                pattern(320, 240, 4)};
    const fw::Image sheet = pattern(96 * 5, 128, 5);
    const fw::Image hand = pattern(60, 60, 6);
    const fw::Font font = fw::Font::parse(TinyFont, "bench.bdf");
    const std::string label = "0000000000";
    for (auto _ : state) {
        fw::cls(0);
        for (const fw::Image& layer : layers) fw::blt(0, 0, layer, 0, 0, 320, 240, 0);
        for (int i = 0; i < 10; ++i) {
            const double w = i < 2 ? -96 : 96;
            fw::blt(10 + i * 20.5, 40.5, sheet, 96 * (i % 5), 0, w, 128, 0);
        }
        fw::blt(19, 14, hand, 0, 0, 60, 60, 0, 195.0);
        fw::blt(19, 14, hand, 0, 0, 60, 60, 0, 180.0 + 7.5);
        for (int i = 0; i < 20; ++i) fw::text(5 + i, 5 + i * 10, label, 7, font);
        for (int i = 0; i < 10; ++i) fw::rect(240, 6 + i * 16, 75, 12, 8);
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
