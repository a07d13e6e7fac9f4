#include "savedata.h"

#include <cmath>
#include <stdexcept>

#include "platform/services/log.h"
#include "platform/services/wall_clock.h"
#include "text_format.h"

using nlohmann::ordered_json;

namespace {

ordered_json parse_document(const std::string& text) {
    const auto depth_guard = [](int depth, ordered_json::parse_event_t, ordered_json&) {
        if (depth > Savedata::MaxDepth) throw std::runtime_error("save document nested too deeply");
        return true;
    };
    ordered_json document = ordered_json::parse(text, depth_guard);
    if (!document.is_object()) throw std::runtime_error("save document is not a JSON object");
    return document;
}

std::optional<double> finite_number(const ordered_json* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double v = value->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::unique_ptr<fw::SaveStorage> Savedata::file_storage(std::function<std::string()> folder) {
    return std::make_unique<fw::FileSaveStorage>(std::move(folder),
                                                 std::string("savedata_") + Version);
}

std::unique_ptr<fw::SaveStorage> Savedata::browser_storage(
    std::unique_ptr<fw::KeyValueStore> store) {
    return std::make_unique<fw::BrowserSaveStorage>(std::move(store),
                                                    std::string("purrholm_savedata_") + Version);
}

Savedata::Savedata(std::unique_ptr<fw::SaveStorage> storage) : storage_(std::move(storage)) {}

void Savedata::load() {
    try {
        const auto text = storage_->read();
        data_ = text ? parse_document(*text) : ordered_json::object();
        keep_stored_ = Keep::Nothing;
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        data_ = ordered_json::object();
        keep_stored_ = Keep::Unreadable;
    }
}

void Savedata::save() {
    set_saved_time();
    try {
        const std::string text = text_format::json_text(data_);
        if (keep_stored_ != Keep::Nothing) set_aside_stored_copies();
        storage_->write(text);
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
    }
}

// The player's cat may still be recoverable from a copy we could not use: keep it rather than
// let this save replace it. Throws, so that the save stops, when it cannot be kept.
void Savedata::set_aside_stored_copies() {
    const auto kept = storage_->set_aside_stored();
    const char* why = keep_stored_ == Keep::Unreadable ? "unreadable" : "unusable";
    if (kept.read_copy) fw::log_line(std::string("Kept ") + why + " save as " + *kept.read_copy);
    if (kept.twin) fw::log_line("Kept temporary save as " + *kept.twin);
    keep_stored_ = Keep::Nothing;
}

void Savedata::set_saved_time() {
    ensure_loaded();
    data_["saved_time"] = fw::wall_clock();
}

void Savedata::ensure_loaded() {
    if (data_.empty()) load();
}

const ordered_json* Savedata::find(const char* key) {
    ensure_loaded();
    const auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

std::optional<double> Savedata::start_time() {
    const auto value = finite_number(find("start_time"));
    if (!value || *value == 0.0 || std::fabs(*value) > StartTimeLimit) return std::nullopt;
    return value;
}

void Savedata::set_start_time(double value) {
    ensure_loaded();
    data_["start_time"] = value;
}

// Nothing of a document that cannot be restored may come back later, so the new one starts
// empty; the load before it makes a failing storage report itself as every first start does.
void Savedata::start_over(double start_time) {
    ensure_loaded();
    if (keep_stored_ == Keep::Nothing) keep_stored_ = Keep::Unusable;
    data_ = ordered_json::object();
    data_["start_time"] = start_time;
}

double Savedata::elapsed_time() {
    return finite_number(find("elapsed_time")).value_or(0.0);
}

void Savedata::set_elapsed_time(const ordered_json& value) {
    ensure_loaded();
    data_["elapsed_time"] = value;
}

std::optional<ordered_json> Savedata::state_params() {
    const ordered_json* value = find("state_params");
    if (value == nullptr || !value->is_object()) return std::nullopt;
    return *value;
}

void Savedata::set_state_params(ordered_json value) {
    ensure_loaded();
    data_["state_params"] = std::move(value);
}
