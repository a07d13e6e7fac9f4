#include "save_offer.h"

#include <memory>
#include <stdexcept>
#include <vector>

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

std::optional<std::string> stored_save(fw::SaveStorage& storage) {
    std::optional<std::string> text = storage.read(Copy::Main);
    return text ? text : storage.read(Copy::Twin);
}

// The kept copy first, then the document, again after each copy that made room.
void store_making_room(fw::SaveStorage& storage, const std::string& text, const std::string& kept,
                       const std::optional<std::string>& current) {
    for (;;) {
        try {
            if (current) storage.keep(kept, *current);
            storage.write(text);
            return;
        } catch (const fw::StorageFull&) {
            const std::vector<std::string> older =
                storage.oldest_kept(SaveOffer::KeptInfix, 1, kept);
            if (older.empty()) throw;
            storage.remove_kept(older.front());
        }
    }
}

}  // namespace

bool SaveOffer::restorable(const std::string& text) {
    Savedata offered(std::make_unique<OfferedStorage>(text));
    return offered.start_time().has_value();
}

std::optional<SaveOffer> SaveOffer::from_text(const std::string& text) {
    if (!restorable(text)) return std::nullopt;
    return SaveOffer(text);
}

std::optional<SaveOffer> SaveOffer::from_file(const std::string& path, std::string& refusal) {
    const fw::WholeFileRead read = fw::read_whole_file(path, MaxBytes);
    using Problem = fw::WholeFileRead::Problem;
    if (read.problem == Problem::CannotOpen || read.problem == Problem::CannotRead) {
        refusal = "That file could not be read: nothing changed.";
        return std::nullopt;
    }
    std::optional<SaveOffer> offer;
    if (read.problem == Problem::None) offer = from_text(read.bytes);
    if (!offer) refusal = "That file holds no save the game can restore: nothing changed.";
    return offer;
}

// The current save is stored beside the new one before that replaces it; a failure before
// then leaves the stored save as it was.
std::string SaveOffer::replace_stored(fw::SaveStorage& storage) const {
    const std::optional<std::string> current = stored_save(storage);
    const std::string kept = current ? storage.new_kept_name(KeptInfix) : std::string();
    try {
        store_making_room(storage, text_, kept, current);
    } catch (const std::exception&) {
        // A copy of a save still in place only takes room; one whose save a failed write
        // replaced after all (a file renamed, then not synced) is the player's cat.
        if (current && stored_save(storage) == current) storage.remove_kept(kept);
        throw;
    }
    if (!current) return kept;
    for (const std::string& old : storage.oldest_kept(KeptInfix, KeptLimit, kept)) {
        storage.remove_kept(old);
    }
    return kept;
}
