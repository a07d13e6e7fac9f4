// The game's own share of start-up on the headless backend: building every object, the
// palette scan and all image and font loading, and the first start's save.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "game.h"
#include "platform/framework.h"
#include "platform/headless/headless_backend.h"
#include "sprite.h"

namespace {

void BM_StartUp(benchmark::State& bench) {
    std::ostringstream quiet;
    auto* old_cout = std::cout.rdbuf(quiet.rdbuf());
    for (auto _ : bench) {
        bench.PauseTiming();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "purrholm_bench_XXXXXX").string();
        const std::string root = mkdtemp(pattern.data());
        fw::reset();
        fw::set_backend(std::make_unique<fw::HeadlessBackend>(1, root));
        Sprite::clear();
        register_sprites();
        bench.ResumeTiming();
        {
            App app(App::NoLoop{});
            benchmark::DoNotOptimize(app.world.tic);
        }
        bench.PauseTiming();
        std::filesystem::remove_all(root);
        bench.ResumeTiming();
    }
    std::cout.rdbuf(old_cout);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
