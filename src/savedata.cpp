#include "savedata.h"

#include <cmath>
#include <stdexcept>

#include "platform/services/log.h"
#include "platform/services/notice_board.h"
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

std::optional<double> usable_start_time(const ordered_json* value) {
    const auto v = finite_number(value);
    if (!v || *v == 0.0 || std::fabs(*v) > Savedata::StartTimeLimit) return std::nullopt;
    return v;
}

// Only a document with a start time can be restored; anything else means a first start.
bool restorable(const ordered_json& document) {
    const auto it = document.find("start_time");
    return usable_start_time(it == document.end() ? nullptr : &*it).has_value();
}

std::string player_reason(const std::exception& e) {
    if (const auto* storage = dynamic_cast<const fw::StorageError*>(&e)) return storage->reason();
    return e.what();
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
    data_ = ordered_json::object();
    main_.reset();
    twin_.reset();
    restored_from_.reset();
    to_keep_.clear();
    twin_to_put_in_place_.reset();
    if (unreachable_) return;
    try {
        main_ = read_copy(Copy::Main);
        if (main_->document && restorable(*main_->document)) {
            data_ = *main_->document;
            restored_from_ = Copy::Main;
            return;
        }
        twin_ = read_copy(Copy::Twin);
        if (twin_->document && restorable(*twin_->document)) return restore_from_twin();
        if (!main_->present && !twin_->present) {
            if (main_->text || twin_->text) return;
            if (const auto failure = storage_->nothing_stored_failure()) {
                fw::log_line("Exception " + *failure);
            }
            return;
        }
        const StoredCopy& read = main_->present ? *main_ : *twin_;
        if (read.document) {
            data_ = *read.document;
            restored_from_ = main_->present ? Copy::Main : Copy::Twin;
        }
        keep_unrestorable_copies(read.document ? Why::Unusable : Why::Unreadable);
    } catch (const fw::StorageUnreachable& e) {
        fw::log_line(std::string("Exception ") + e.what());
        unreachable_ = true;
        data_ = ordered_json::object();
        fw::NoticeBoard::set_save_problem("Not saved: " + e.reason() +
                                          ", so this game goes on without saving");
    } catch (const fw::StorageMissing& e) {
        fw::log_line(std::string("Exception ") + e.what());
        data_ = ordered_json::object();
    }
}

// A copy that cannot be read or parsed is still there to be kept; only the storage failing as
// a whole goes further up.
Savedata::StoredCopy Savedata::read_copy(Copy copy) {
    StoredCopy stored;
    try {
        stored.text = storage_->read(copy);
        stored.present = stored.text.has_value();
        if (stored.text) stored.document = parse_document(*stored.text);
        // An empty object is an empty document, nothing damaged: nothing to keep or report. The
        // parser ends a text at a NUL byte, so one with more behind it is kept as it is.
        if (stored.document && stored.document->empty() &&
            stored.text->find('\0') == std::string::npos) {
            stored.present = false;
        }
    } catch (const fw::StorageUnreachable&) {
        throw;
    } catch (const fw::StorageMissing&) {
        throw;
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        stored.present = true;
        stored.document.reset();
    }
    return stored;
}

// The twin holds the document of a save that replaced the main copy with something we cannot
// use, or that stopped half-way. The damaged main copy goes aside at once, so that this
// recovery happens once, and the twin takes its place.
void Savedata::restore_from_twin() {
    data_ = *twin_->document;
    restored_from_ = Copy::Twin;
    twin_to_put_in_place_ = twin_->text;
    if (!main_->present) return put_twin_in_place();
    fw::log_line("Restored from " + storage_->name(Copy::Twin) + ": " +
                 storage_->name(Copy::Main) + " could not be read");
    std::string kept;
    try {
        if (const auto name = storage_->set_aside(Copy::Main, std::nullopt)) {
            fw::log_line("Kept unreadable save as " + *name);
            kept = *name;
        }
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        fw::NoticeBoard::post_start_notice(
            "Your saved cat was restored from its backup copy; the damaged copy could not be "
            "kept: " + player_reason(e));
        return put_twin_in_place();
    }
    fw::NoticeBoard::post_start_notice(
        "Your saved cat was restored from its backup copy" +
        (kept.empty() ? std::string() : "; the damaged copy was kept as " + kept));
    put_twin_in_place();
}

// Every save begins by clearing the twin. Until the twin is the main copy, it is the only one
// the next start could restore, so a save that then failed would lose the cat; when it cannot
// be moved now, the next save tries again first.
void Savedata::put_twin_in_place() {
    try {
        storage_->put_twin_in_place(*twin_to_put_in_place_);
        note_twin_in_place();
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
    }
}

// The main copy now holds what the twin held, and the twin is gone.
void Savedata::note_twin_in_place() {
    twin_to_put_in_place_.reset();
    main_ = twin_;
    twin_ = StoredCopy{};
    restored_from_ = Copy::Main;
}

// The copy that was read, and the twin beside it when it holds anything else: the newer
// document, perhaps, of a save cut short.
void Savedata::keep_unrestorable_copies(Why why) {
    if (main_->present) to_keep_.push_back({Copy::Main, main_->text, why});
    if (twin_ && twin_->present && (!main_->present || twin_->text != main_->text)) {
        to_keep_.push_back({Copy::Twin, twin_->text, why});
    }
}

void Savedata::keep_read_copy_aside() {
    ensure_loaded();
    if (!restored_from_ || !to_keep_.empty()) return;
    const StoredCopy& read = *restored_from_ == Copy::Main ? *main_ : *twin_;
    to_keep_.push_back({*restored_from_, read.text, Why::PartlyRead});
}

void Savedata::save() {
    set_saved_time();
    if (unreachable_) return;
    try {
        const std::string text = text_format::json_text(data_);
        if (twin_to_put_in_place_) {
            storage_->put_twin_in_place(*twin_to_put_in_place_);
            note_twin_in_place();
        }
        set_aside_kept_copies();
        storage_->write(text);
        fw::NoticeBoard::set_save_problem("");
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        fw::NoticeBoard::set_save_problem("Not saved: " + player_reason(e));
    }
}

// The player's cat may still be recoverable from a copy we could not use: keep it rather than
// let this save replace it. A copy that cannot be kept (a full storage) does not stop the
// save, which would otherwise fail at every start from now on; the player is told.
void Savedata::set_aside_kept_copies() {
    if (to_keep_.empty()) return;
    const Why why = to_keep_.front().why;
    std::vector<std::string> kept;
    std::string failure;
    for (std::size_t i = 0; i < to_keep_.size(); ++i) {
        const ToKeep& copy = to_keep_[i];
        try {
            const auto name = storage_->set_aside(copy.copy, copy.text);
            if (!name) continue;
            fw::log_line(i == 0 ? std::string("Kept ") + why_word(why) + " save as " + *name
                                : "Kept temporary save as " + *name);
            kept.push_back(*name);
        } catch (const std::exception& e) {
            fw::log_line(std::string("Exception ") + e.what());
            failure = player_reason(e);
        }
    }
    to_keep_.clear();
    report_kept(kept, failure, why);
}

const char* Savedata::why_word(Why why) {
    switch (why) {
        case Why::Unreadable:
            return "unreadable";
        case Why::Unusable:
            return "unusable";
        case Why::PartlyRead:
            return "partly read";
    }
    return "unusable";
}

void Savedata::report_kept(const std::vector<std::string>& kept, const std::string& failure,
                           Why why) {
    const std::string what = why == Why::PartlyRead ? "Parts of your saved cat could not be read"
                                                    : "Your saved cat could not be read";
    if (!failure.empty()) {
        fw::NoticeBoard::post_start_notice(what + "; the old copy could not be kept: " + failure);
    } else if (!kept.empty()) {
        std::string names = kept.front();
        for (std::size_t i = 1; i < kept.size(); ++i) names += " and " + kept[i];
        fw::NoticeBoard::post_start_notice(what + "; it was kept as " + names);
    }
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
    return usable_start_time(find("start_time"));
}

void Savedata::set_start_time(double value) {
    ensure_loaded();
    data_["start_time"] = value;
}

// Nothing of a document that cannot be restored may come back later, so the new one starts
// empty; the load before it makes a failing storage report itself as every first start does.
void Savedata::start_over(double start_time) {
    ensure_loaded();
    if (to_keep_.empty() && restored_from_) {
        const StoredCopy& read = *restored_from_ == Copy::Main ? *main_ : *twin_;
        to_keep_.push_back({*restored_from_, read.text, Why::Unusable});
    }
    restored_from_.reset();
    data_ = ordered_json::object();
    data_["start_time"] = start_time;
}

// A stored time that is not a number is read as 0, which loses the cat's age: keep the copy.
double Savedata::elapsed_time() {
    const ordered_json* value = find("elapsed_time");
    const auto seconds = finite_number(value);
    if (value != nullptr && !seconds) keep_read_copy_aside();
    return seconds.value_or(0.0);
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
