#include "save_offer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/services/log.h"
#include "platform/services/save_files.h"
#include "platform/services/wall_clock.h"
#include "platform/services/whole_file.h"
#include "savedata.h"

namespace {

using Copy = fw::SaveStorage::Copy;

// The offered document as a storage that only reads: it is the main copy, with no twin, so
// Savedata judges it as it judges what it finds stored.
class OfferedStorage : public fw::SaveStorage {
  public:
    explicit OfferedStorage(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> read(Copy copy) override {
        if (copy == Copy::Twin) return std::nullopt;
        return text_;
    }
    std::string name(Copy copy) override {
        return copy == Copy::Main ? "the opened file" : "the opened file's twin";
    }
    void write(const std::string&) override {
        throw std::logic_error("an offered save is only read");
    }
    // A refused file simply stays where the player has it.
    std::optional<std::string> set_aside(Copy, const std::optional<std::string>&) override {
        return std::nullopt;
    }
    // It has no twin to restore, so none to move.
    void put_twin_in_place(const std::string&) override {}

  private:
    std::string text_;
};

std::string save_name() {
    return std::string("savedata_") + Savedata::Version;
}

// Numbered past every copy of the same second, so that it ranks newest even where an older
// one of that second has gone.
std::string keep_aside(const std::string& folder, const std::string& text) {
    const auto seconds = static_cast<long long>(std::floor(fw::wall_clock()));
    const std::string prefix = save_name() + SaveOffer::KeptInfix;
    long long last = 0;
    for (const std::string& name : fw::save_files::folder_entries(folder)) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const auto age = fw::kept_age(name.substr(prefix.size()));
        if (age && age->first == seconds) last = std::max(last, age->second);
    }
    std::string name = prefix + std::to_string(seconds);
    if (last > 0) name += "-" + std::to_string(last + 1);
    fw::save_files::write_new_file(folder + name, text);
    fw::save_files::sync_folder(folder);
    return name;
}

void remove_oldest_kept(const std::string& folder, const std::string& just_kept) {
    for (const std::string& old : fw::oldest_kept(fw::save_files::folder_entries(folder), save_name(),
                                                  SaveOffer::KeptLimit, just_kept,
                                                  SaveOffer::KeptInfix)) {
        fw::save_files::remove_file(folder + old);
    }
}

}  // namespace

bool SaveOffer::restorable(const std::string& text) {
    Savedata offered(std::make_unique<OfferedStorage>(text));
    return offered.start_time().has_value();
}

std::optional<SaveOffer> SaveOffer::from_file(const std::string& path, std::string& refusal) {
    const fw::WholeFileRead read = fw::read_whole_file(path, MaxBytes);
    using Problem = fw::WholeFileRead::Problem;
    if (read.problem == Problem::CannotOpen || read.problem == Problem::CannotRead) {
        refusal = "That file could not be read: nothing changed.";
        return std::nullopt;
    }
    if (read.problem != Problem::None || !restorable(read.bytes)) {
        refusal = "That file holds no save the game can restore: nothing changed.";
        return std::nullopt;
    }
    return SaveOffer(read.bytes);
}

// The current save is on the disk beside the new one before that replaces it; a failure
// before then leaves the stored save as it was.
std::string SaveOffer::replace_stored(const std::string& folder) const {
    fw::FileSaveStorage storage([folder] { return folder; }, save_name());
    std::optional<std::string> current = storage.read(Copy::Main);
    if (!current) current = storage.read(Copy::Twin);
    const std::string kept = current ? keep_aside(folder, *current) : std::string();
    storage.write(text_);
    if (!kept.empty()) remove_oldest_kept(folder, kept);
    return kept;
}
