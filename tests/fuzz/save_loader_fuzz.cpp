// Feeds arbitrary bytes to the save store as the stored document, then does with the result
// what a start-up does: choose first start or restore, load the care parameters, run a short
// catch-up and a live frame with a press, and save. Nothing may crash, hang or trip a
// sanitizer, and what is saved must be one line of pure-ASCII JSON that reads back. A first
// start must keep what was stored under a key of its own, unless it was an empty document, and
// write nothing of it again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "../support/memory_store.h"
#include "platform/services/wall_clock.h"
#include "savedata.h"
#include "state.h"
#include "text_format.h"

namespace {

constexpr double StartTime = 1712000000.0;
constexpr double CatchUpWallSeconds = 10 * 50.0;  // ten steps of 600 game seconds

void require(bool condition) {
    if (!condition) std::abort();
}

bool pure_ascii_line(const std::string& text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// Returns whether this was a first start.
bool run_start_up(Savedata& savedata) {
    World world;
    State state(world);
    const auto start = savedata.start_time();
    if (!start) {
        savedata.start_over(world.start_time);
        savedata.set_elapsed_time(0);
        savedata.save();
        return true;
    }
    require(std::isfinite(*start) && *start != 0 && std::fabs(*start) <= Savedata::StartTimeLimit);
    const double elapsed = savedata.elapsed_time();
    require(std::isfinite(elapsed));  // negative when saved while the clock stood before the start
    world.start_time = StartTime;
    world.real_elapsed_time = 0;
    state.load_params(savedata.state_params());
    world.real_delta_time = CatchUpWallSeconds;
    state.update();
    world.real_delta_time = 1.0 / 30;
    state.update(FurnitureKind::Caldron);
    require(!state.params_str().empty());
    savedata.set_state_params(state.params_dict());
    savedata.set_elapsed_time(world.real_elapsed_time);
    savedata.save();
    return false;
}

// "{}", perhaps with spaces: nothing stored, so nothing to keep.
bool empty_document(const std::string& text) {
    if (text.find('\0') != std::string::npos) return false;
    const auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    return document.is_object() && document.empty();
}

bool kept_aside(const std::map<std::string, std::string>& items, const std::string& text) {
    for (const auto& [key, value] : items) {
        if (key.find(".corrupt-") != std::string::npos && value == text) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fw::set_wall_clock([] { return StartTime + CatchUpWallSeconds; });
    Item::set_quality_source_for_tests([](double low, double) { return low; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto store = std::make_shared<MemoryStore::Contents>();
    std::map<std::string, std::string>& items = store->items;
    const std::string key = "purrholm_savedata_0";
    const std::string stored(reinterpret_cast<const char*>(data), size);
    items[key] = stored;
    Savedata savedata(Savedata::browser_storage(std::make_unique<MemoryStore>(store)));
    const bool first_start = run_start_up(savedata);

    const std::string& written = items[key];
    require(pure_ascii_line(written));
    const auto document =
        nlohmann::ordered_json::parse(written);  // throws, and so fails, if invalid
    require(document.is_object());
    require(text_format::json_text(document) == written);
    if (first_start) {
        require(stored.empty() || empty_document(stored) || kept_aside(items, stored));
        require(document.size() == 3 && !document.contains("state_params"));
    }

    // What was written must load again as a save document.
    Savedata reloaded(Savedata::browser_storage(std::make_unique<MemoryStore>(store)));
    require(reloaded.start_time().has_value());
    Params params;
    params.load(reloaded.state_params());
    return 0;
}
