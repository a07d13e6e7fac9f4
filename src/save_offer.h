// A save document the player hands the game from outside its storage: a file dropped onto the
// window, or opened on the page. The game's own Savedata judges it by the rules for a stored
// copy, and only a document it would restore takes the stored one's place; that one is kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/services/save_storage.h"

class SaveOffer {
  public:
    // A stored copy larger than this is no save of ours, and neither is such a file.
    static constexpr std::size_t MaxBytes = fw::FileSaveStorage::MaxFileSize;
    // "<save>.before-open-<unix time>": the save an opened one replaced.
    static constexpr const char* KeptInfix = ".before-open-";
    static constexpr int KeptLimit = fw::SaveStorage::KeptAsideLimit;

    // Whether the game would restore the document rather than start a new game over it.
    static bool restorable(const std::string& text);

    // The document when the game would restore it.
    static std::optional<SaveOffer> from_text(const std::string& text);

    // The file's document when the game would restore it; otherwise nothing, and `refusal`
    // says why in a player's words.
    static std::optional<SaveOffer> from_file(const std::string& path, std::string& refusal);

    // Keeps the save now in the storage beside it under KeptInfix (the newest KeptLimit of
    // them stay), then stores this document in its place, as it is. Where the storage is full,
    // the oldest copies kept so make room, one at a time, never the one just made. Returns the
    // kept copy's name, empty when nothing was stored. Throws std::exception (fw::StorageError
    // with a reason a player can act on), the stored save unchanged, when either step fails.
    std::string replace_stored(fw::SaveStorage& storage) const;

    const std::string& text() const { return text_; }

  private:
    explicit SaveOffer(std::string text) : text_(std::move(text)) {}
    std::string text_;
};
