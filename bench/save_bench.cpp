// One save of a typical document on the disk of the current folder: write the temporary file,
// sync it, rename it over the save file and sync the folder. Reported as the median of single
// saves.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/support/log_capture.h"
#include "../tests/support/temp_dir.h"
#include "params.h"
#include "savedata.h"

namespace {

nlohmann::ordered_json typical_params() {
    Params params;
    for (int i = 0; i < 10; ++i) {
        params.itm.push_back(Item::of_raw_quality(ItemKind::Neutralizer, 0.0123 * (i + 1)));
    }
    params.stm = 0.5878;
    params.ext = 43200.4;
    return params.dict();
}

void BM_SaveOnThisDisk(benchmark::State& bench) {
    static const TempDir folder(std::filesystem::current_path());  // not a folder in memory
    LogCapture quiet;
    Savedata savedata(Savedata::file_storage([] { return folder.folder(); }));
    savedata.set_start_time(1712000000.5);
    savedata.set_elapsed_time(3600.25);
    savedata.set_state_params(typical_params());
    for (auto _ : bench) savedata.save();
}

BENCHMARK(BM_SaveOnThisDisk)
    ->Iterations(1)
    ->Repetitions(101)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
