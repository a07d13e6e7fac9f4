// Frames of the real scene at rest as the frame loop runs them on the headless backend: update,
// draw, and the decision whether to paint and present. Most frames at rest draw exactly what
// the one before drew, so they are not painted; the counters say how many were.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game.h"
#include "platform/framework.h"
#include "platform/framework_state.h"
#include "platform/headless/headless_backend.h"
#include "sprite.h"

namespace {

// The cat idling at its desk, saved just now.
std::string make_data_root(double now) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "purrholm_bench_XXXXXX").string();
    const std::string root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/Tovrane/Purrholm");
    const nlohmann::ordered_json doc = {{"start_time", now - 600},
                                        {"elapsed_time", 600.0},
                                        {"state_params", {{"stt", 0}, {"idt", 0.0}}}};
    std::ofstream(root + "/Tovrane/Purrholm/savedata_0") << doc.dump();
    return root;
}

void BM_RestFrameInTheLoop(benchmark::State& bench) {
    double now = 1712000000.0;
    fw::set_wall_clock([&now] { return now; });
    const std::string root = make_data_root(now);
    fw::reset();
    auto owned = std::make_unique<fw::HeadlessBackend>(1, root);
    fw::HeadlessBackend& backend = *owned;
    fw::set_backend(std::move(owned));
    Sprite::clear();
    register_sprites();

    std::ostringstream quiet;  // the game's log lines are not what is measured
    auto* old_cout = std::cout.rdbuf(quiet.rdbuf());
    App app(App::NoLoop{});
    backend.before_frame = [&now](int) { now += 1.0 / 30; };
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
    std::cout.rdbuf(old_cout);
    fw::set_wall_clock({});
    fw::reset();
    std::filesystem::remove_all(root);
}
// One iteration is one second of game (30 frames).
BENCHMARK(BM_RestFrameInTheLoop)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
