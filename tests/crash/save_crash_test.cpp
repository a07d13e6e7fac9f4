// Kills a process that keeps saving, at random moments, many times over; after every kill the
// store must load a complete document equal to one that was saved: the last one the writer
// finished, or the one it was writing when it died. Never a torn or empty one.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "../support/log_capture.h"
#include "../support/temp_dir.h"
#include "params.h"
#include "platform/services/log.h"
#include "savedata.h"
#include "writer_process.h"

namespace {

#ifdef _WIN32
constexpr int Kills = 60;  // each kill starts a process: about a sixth of a second under Wine
#else
constexpr int Kills = 240;
#endif
constexpr int MaxKillDelayUs = 15000;  // about two saves with their syncs on a plain disk
constexpr double StartTime = 1712000000.5;

using nlohmann::ordered_json;

// The care parameters saved as document number seq: every number differs from save to save,
// and the item list grows and shrinks so that the file length changes too.
ordered_json params_for(std::int64_t seq) {
    ordered_json params = Params().dict();
    params["stm"] = static_cast<double>(seq % 1000) / 1000.0;
    params["ext"] = static_cast<double>(seq) * 0.4;
    params["mny"] = 100.0 + static_cast<double>(seq);
    ordered_json items = ordered_json::array();
    for (std::int64_t i = 0; i < seq % 13; ++i) {
        items.push_back(ordered_json::array({1 + i % 2, static_cast<double>(i + 1) / 97.0}));
    }
    params["itm"] = items;
    return params;
}

std::unique_ptr<fw::SaveStorage> storage_in(const std::string& folder) {
    return Savedata::file_storage([folder] { return folder; });
}

void write_forever(const std::string& folder, std::int64_t first,
                   const std::function<void(std::int64_t)>& finished) {
    fw::set_log_receiver([](const std::string&) {});  // the save log lines are of no interest
    Savedata savedata(storage_in(folder));
    savedata.set_start_time(StartTime);
    for (std::int64_t seq = first;; ++seq) {
        savedata.set_elapsed_time(seq);
        savedata.set_state_params(params_for(seq));
        savedata.save();
        finished(seq);
    }
}

// The document must be the last finished save (`newest_finished`) or the one after it, which
// the writer may have renamed into place just before it died.
bool check_store(const std::string& folder, std::int64_t newest_finished, std::int64_t& seen,
                 int round) {
    LogCapture logged;
    Savedata savedata(storage_in(folder));
    savedata.load();
    const ordered_json& doc = savedata.data();
    const auto fail = [&](const std::string& why) {
        std::cerr << "round " << round << ": " << why << "\nlog: " << logged.text()
                  << "\ndocument: " << doc.dump() << "\n";
        return false;
    };
    if (!doc.contains("elapsed_time") || !doc["elapsed_time"].is_number_integer()) {
        return fail("no whole document");
    }
    const auto seq = doc["elapsed_time"].get<std::int64_t>();
    if (seq < newest_finished || seq > newest_finished + 1) {
        return fail("document " + std::to_string(seq) + " after finished save " +
                    std::to_string(newest_finished));
    }
    if (doc["start_time"] != StartTime || !doc.contains("saved_time") ||
        doc["state_params"] != params_for(seq)) {
        return fail("document differs from the one saved");
    }
    seen = seq;
    return true;
}

void first_save(const std::string& folder) {
    LogCapture quiet;
    Savedata savedata(storage_in(folder));
    savedata.set_start_time(StartTime);
    savedata.set_elapsed_time(0);
    savedata.set_state_params(params_for(0));
    savedata.save();
}

int run(const std::string& folder) {
    first_save(folder);
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delay_us(0, MaxKillDelayUs);
    std::int64_t seen = 0;
    int torn_tmp = 0;
    for (int round = 0; round < Kills; ++round) {
        const std::chrono::microseconds delay(delay_us(random));
        const std::int64_t finished =
            std::max(seen, crash::kill_writer_after(folder, seen + 1, delay, write_forever));
        torn_tmp += std::filesystem::exists(folder + "savedata_0_tmp");
        if (!check_store(folder, finished, seen, round)) return 1;
    }
    std::cout << "save crash consistency: " << Kills << " kills, " << seen << " saves, " << torn_tmp
              << " kills left a temporary file; every load whole\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    crash::run_if_writer(argc, argv, write_forever);
    // On the disk of the current folder: the system's temporary folder may be held in memory.
    const TempDir dir(std::filesystem::current_path());
    return run(dir.folder());
}
