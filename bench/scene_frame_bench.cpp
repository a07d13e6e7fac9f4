// One frame of the real scene, update and draw, on the headless backend: the cat idling at the
// desk with a few items in the pile, past the title card.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game.h"
#include "platform/framework.h"
#include "platform/headless/headless_backend.h"
#include "sprite.h"

namespace {

std::string make_data_root(double now) {
    std::string pattern = (std::filesystem::temp_directory_path() / "purrholm_bench_XXXXXX").string();
    const std::string root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/Tovrane/Purrholm");
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (double q : {0.11, 0.52, 0.93, 0.34, 0.75}) items.push_back({1, q});
    const nlohmann::ordered_json doc = {{"start_time", now - 600},
                                        {"elapsed_time", 600.0},
                                        {"state_params", {{"stt", 0}, {"itm", items}}}};
    std::ofstream(root + "/Tovrane/Purrholm/savedata_0") << doc.dump();
    return root;
}

void BM_SceneFrame(benchmark::State& bench) {
    double now = 1712000000.0;
    fw::set_wall_clock([&now] { return now; });
    const std::string root = make_data_root(now);
    fw::reset();
    fw::set_backend(std::make_unique<fw::HeadlessBackend>(1, root));
    Sprite::clear();
    register_sprites();

    std::ostringstream quiet;  // the game's log lines are not what is measured
    auto* old_cout = std::cout.rdbuf(quiet.rdbuf());
    App app(App::NoLoop{});
    while (app.world.tic < 300) {
        now += 1.0 / 30;
        app.update();
        app.show();
    }
    for (auto _ : bench) {
        now += 1.0 / 30;
        app.update();
        app.show();
        benchmark::ClobberMemory();
    }
    std::cout.rdbuf(old_cout);
    fw::set_wall_clock({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
