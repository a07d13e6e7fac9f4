#include "platform/services/save_storage.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/save_files.h"
#include "platform/services/wall_clock.h"

namespace fw {

namespace {
constexpr const char* UnusableMark = ".corrupt-";

using KeptCopy = std::tuple<long long, long long, std::string>;  // unix time, number, name

// The copies kept as "<main name><mark><unix time>", numbered "-2" and on within a second,
// oldest first by the time in their names.
std::vector<KeptCopy> kept_copies(SaveStorage& storage, const std::string& mark) {
    const std::string prefix = storage.name(SaveStorage::Copy::Main) + mark;
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.size() < 19 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::vector<KeptCopy> kept;
    for (const std::string& name : storage.stored_names()) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::size_t dash = name.find('-', prefix.size());
        const std::string seconds = name.substr(prefix.size(), dash - prefix.size());
        const std::string nth = dash == std::string::npos ? "1" : name.substr(dash + 1);
        if (digits(seconds) && digits(nth)) {
            kept.emplace_back(std::stoll(seconds), std::stoll(nth), name);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}
}  // namespace

std::string SaveStorage::new_kept_name(const std::string& mark) {
    const auto seconds = static_cast<long long>(std::floor(wall_clock()));
    long long last = 0;
    for (const auto& [kept_at, number, kept] : kept_copies(*this, mark)) {
        if (kept_at == seconds) last = number;
    }
    const std::string base = name(Copy::Main) + mark + std::to_string(seconds);
    return last > 0 ? base + "-" + std::to_string(last + 1) : base;
}

std::vector<std::string> SaveStorage::oldest_kept(const std::string& mark, int keep,
                                                  const std::string& just_kept) {
    std::vector<std::string> older;
    for (const auto& [kept_at, number, kept] : kept_copies(*this, mark)) {
        if (kept != just_kept) older.push_back(kept);
    }
    older.resize(older.size() - std::min(older.size(), static_cast<std::size_t>(keep) - 1));
    return older;
}

// ---- file backend

FileSaveStorage::FileSaveStorage(std::function<std::string()> folder, std::string file_name)
    : folder_source_(std::move(folder)), file_name_(std::move(file_name)) {}

void FileSaveStorage::resolve_paths() {
    if (!filepath_.empty()) return;
    folder_ = folder_source_();
    filepath_ = folder_ + file_name_;
    filepath_tmp_ = filepath_ + "_tmp";
    log_line("load:" + filepath_);
}

const std::string& FileSaveStorage::path_of(Copy copy) {
    resolve_paths();
    return copy == Copy::Main ? filepath_ : filepath_tmp_;
}

std::string FileSaveStorage::name(Copy copy) {
    return copy == Copy::Main ? file_name_ : file_name_ + "_tmp";
}

// The main file counts wherever it points; the temporary one only as a file of its own with
// something in it, since an empty one is what a failed write leaves.
std::optional<std::string> FileSaveStorage::read(Copy copy) {
    try {
        resolve_paths();
    } catch (const StorageError&) {
        throw;
    } catch (const std::exception& e) {
        throw StorageMissing(e.what(), "there is no folder for saves");
    }
    const std::string& path = path_of(copy);
    const bool present =
        copy == Copy::Main ? save_files::is_regular_file(path) : save_files::holds_own_text(path);
    if (!present) return std::nullopt;
    return save_files::read_whole(path);
}

void FileSaveStorage::write(const std::string& text) {
    resolve_paths();
    log_line("save:" + filepath_);
    save_files::replace(filepath_, filepath_tmp_, text);
}

// With the text at hand the copy is written anew and the stored one stays until a save replaces
// it, so a save that then fails still leaves the player's file where it was. A copy that could
// not be read is moved instead.
std::optional<std::string> FileSaveStorage::set_aside(Copy copy,
                                                      const std::optional<std::string>& text) {
    const std::string& path = path_of(copy);
    if (!save_files::exists(path)) return std::nullopt;
    const std::string kept = new_kept_name(UnusableMark);
    if (text) {
        keep(kept, *text);
    } else {
        save_files::move_aside(path, folder_ + kept);
        save_files::sync_folder(folder_);
    }
    for (const std::string& old : oldest_kept(UnusableMark, KeptAsideLimit, kept)) {
        remove_kept(old);
    }
    return folder_ + kept;
}

std::vector<std::string> FileSaveStorage::stored_names() {
    resolve_paths();
    return save_files::folder_entries(folder_);
}

void FileSaveStorage::keep(const std::string& kept_name, const std::string& text) {
    resolve_paths();
    save_files::write_new_file(folder_ + kept_name, text);
    save_files::sync_folder(folder_);
}

void FileSaveStorage::remove_kept(const std::string& kept_name) {
    resolve_paths();
    save_files::remove_file(folder_ + kept_name);
}

void FileSaveStorage::put_twin_in_place(const std::string& text) {
    resolve_paths();
    save_files::put_twin_in_place(filepath_, filepath_tmp_, text);
}

// ---- browser backend

BrowserSaveStorage::BrowserSaveStorage(std::unique_ptr<KeyValueStore> store, std::string key)
    : store_(std::move(store)),
      storage_item_(std::move(key)),
      storage_item_tmp_(storage_item_ + "_tmp") {}

std::string BrowserSaveStorage::name(Copy copy) {
    return copy == Copy::Main ? storage_item_ : storage_item_tmp_;
}

namespace {
// The browser's own words for a failure of its storage, as a player can act on them.
std::string browser_reason(const std::string& what, const char* otherwise) {
    if (what.find("QuotaExceeded") != std::string::npos) {
        return "the browser's storage for this page is full";
    }
    if (what.find("SecurityError") != std::string::npos) {
        return "the browser does not let this page store data";
    }
    return otherwise;
}
}  // namespace

// A browser may refuse a read once (a storage still waking up) and then answer.
std::optional<std::string> BrowserSaveStorage::get_with_retries(const std::string& key) {
    for (int attempt = 1;; ++attempt) {
        try {
            return store_->get_item(key);
        } catch (const std::exception& e) {
            if (attempt >= ReadAttempts) {
                throw StorageUnreachable(
                    e.what(), browser_reason(e.what(), "the browser's storage could not be read"));
            }
        }
    }
}

std::optional<std::string> BrowserSaveStorage::read(Copy copy) {
    auto text = get_with_retries(name(copy));
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<std::string> BrowserSaveStorage::nothing_stored_failure() {
    return "no save document stored under " + storage_item_;
}

// A storage failure in the browser's words, as a player can act on them.
void BrowserSaveStorage::set_item(const std::string& key, const std::string& text) {
    try {
        store_->set_item(key, text);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        const std::string reason =
            browser_reason(what, "the browser's storage could not be written");
        if (what.find("QuotaExceeded") == std::string::npos) throw StorageError(what, reason);
        throw StorageFull(what, reason);
    }
}

void BrowserSaveStorage::write(const std::string& text) {
    set_item(storage_item_tmp_, text);
    set_item(storage_item_, text);
}

std::optional<std::string> BrowserSaveStorage::set_aside(Copy copy,
                                                         const std::optional<std::string>& text) {
    const std::optional<std::string> value = text ? text : store_->get_item(name(copy));
    if (!value || value->empty()) return std::nullopt;
    const std::string kept = new_kept_name(UnusableMark);
    set_item(kept, *value);
    for (const std::string& old : oldest_kept(UnusableMark, KeptAsideLimit, kept)) {
        remove_kept(old);
    }
    return kept;
}

// Each key is replaced in one step, so the twin itself is never at risk here; the main key
// takes its text so that the next start finds the cat there rather than recovering again.
void BrowserSaveStorage::put_twin_in_place(const std::string& text) {
    set_item(storage_item_, text);
}

}  // namespace fw
