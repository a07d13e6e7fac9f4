// Where the save document is kept: a file with a temporary twin in the user's data folder, or
// two keys of a browser key-value store. Both replace the stored text so that an interrupted
// save leaves the previous document readable.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/key_value_store.h"

namespace fw {

// A storage failure, with the reason in words a player can act on ("the disk is full").
class StorageError : public std::runtime_error {
  public:
    StorageError(const std::string& what, std::string reason)
        : std::runtime_error(what), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// The storage would not even say what it holds, after a few tries. That is not an absent save:
// nothing may be written over what it may still hold.
class StorageUnreachable : public StorageError {
  public:
    using StorageError::StorageError;
};

// There is no place to keep anything yet (no data folder): a load finds nothing to keep aside,
// and a save fails on its own.
class StorageMissing : public StorageError {
  public:
    using StorageError::StorageError;
};

// The storage has no room left for what was written (a browser's quota).
class StorageFull : public StorageError {
  public:
    using StorageError::StorageError;
};

class SaveStorage {
  public:
    // Each save writes the twin first, then the main copy.
    enum class Copy { Main, Twin };
    // Unusable copies kept aside beyond this many, oldest first, are removed.
    static constexpr int KeptAsideLimit = 5;

    virtual ~SaveStorage() = default;

    // The text of one copy, or nothing when it does not exist or is empty. Throws
    // std::exception on failure, StorageUnreachable when the storage cannot be read at all.
    virtual std::optional<std::string> read(Copy copy) = 0;

    // Stores the text in place of both copies. Throws StorageError on failure.
    virtual void write(const std::string& text) = 0;

    // The copy's name as the player finds it: the file name, or the storage key.
    virtual std::string name(Copy copy) = 0;

    // Keeps one copy under a new name, so that no later write replaces it, and returns that
    // name; nothing when the copy is gone. `text` is what reading the copy gave, if anything.
    // Then removes the oldest kept copies past KeptAsideLimit. Throws std::exception when the
    // copy cannot be kept.
    virtual std::optional<std::string> set_aside(Copy copy,
                                                 const std::optional<std::string>& text) = 0;

    // After the twin was restored: makes the twin, which holds `text`, the main copy, so that
    // no later write has to replace the only copy the next start can restore. Throws
    // StorageError when it cannot.
    virtual void put_twin_in_place(const std::string& text) = 0;

    // The failure message when neither copy exists, where the platform treats that as a
    // failure (a browser has nothing to parse then); nothing where it is a plain first start.
    virtual std::optional<std::string> nothing_stored_failure() { return std::nullopt; }

    // Every name stored beside the save: the files of its folder, or the store's keys.
    virtual std::vector<std::string> stored_names() { return {}; }
    // Stores the text for good under a name of its own beside the save, where no write of the
    // save replaces it. Throws StorageError (StorageFull when there is no room for it).
    virtual void keep(const std::string&, const std::string&) {
        throw std::logic_error("this storage keeps no copies beside the save");
    }
    // Removes what is kept under the name, if it can; one that stays goes at a later try.
    virtual void remove_kept(const std::string&) {}

    // "<main name><mark><unix time>", then "-2", "-3" and so on: numbered past every copy of
    // that second, so that it ranks newest even where an older one of that second has gone.
    std::string new_kept_name(const std::string& mark);

    // Of the copies kept as "<main name><mark>...", those to remove so that `keep` stay, oldest
    // first. `just_kept` counts as one of them and always stays: a clock set back, or copies
    // named by a clock that ran ahead, would otherwise rank the copy just made oldest and remove
    // it while the player is told it was kept. The others rank by the time in their names.
    std::vector<std::string> oldest_kept(const std::string& mark, int keep,
                                         const std::string& just_kept);
};

// The document in a file; each write goes to "<name>_tmp", is synced, and then renamed over the
// file. Prints "load:<path>" once, when the folder is first asked for, and "save:<path>" on
// every write. The temporary name is the game's own: whatever else stands there (a link, a
// FIFO, a stray file) is removed before the write, which never follows a link. A main file that
// is a link to a regular file stays one: the save goes beside the file it points to.
class FileSaveStorage : public SaveStorage {
  public:
    // Larger files are not save documents; reading one would only exhaust memory.
    static constexpr long long MaxFileSize = 16LL * 1024 * 1024;

    // folder gives an existing folder ending with a path separator; it is asked at first use.
    FileSaveStorage(std::function<std::string()> folder, std::string file_name);

    std::optional<std::string> read(Copy copy) override;
    void write(const std::string& text) override;
    std::string name(Copy copy) override;
    std::optional<std::string> set_aside(Copy copy,
                                         const std::optional<std::string>& text) override;
    void put_twin_in_place(const std::string& text) override;
    std::vector<std::string> stored_names() override;
    void keep(const std::string& kept_name, const std::string& text) override;
    void remove_kept(const std::string& kept_name) override;

  private:
    std::function<std::string()> folder_source_;
    std::string file_name_;
    std::string folder_;
    std::string filepath_;
    std::string filepath_tmp_;

    void resolve_paths();
    const std::string& path_of(Copy copy);
};

// The document under a key of a browser-like store; each write goes to "<key>_tmp" first. A
// load with neither key holding a text is a failure, as the browser reports nothing to parse.
// A read that throws is tried again a few times before the storage counts as unreachable.
class BrowserSaveStorage : public SaveStorage {
  public:
    static constexpr int ReadAttempts = 3;

    BrowserSaveStorage(std::unique_ptr<KeyValueStore> store, std::string key);

    std::optional<std::string> read(Copy copy) override;
    void write(const std::string& text) override;
    std::string name(Copy copy) override;
    std::optional<std::string> set_aside(Copy copy,
                                         const std::optional<std::string>& text) override;
    void put_twin_in_place(const std::string& text) override;
    std::optional<std::string> nothing_stored_failure() override;
    std::vector<std::string> stored_names() override { return store_->keys(); }
    void keep(const std::string& kept_name, const std::string& text) override {
        set_item(kept_name, text);
    }
    void remove_kept(const std::string& kept_name) override { store_->remove_item(kept_name); }

  private:
    std::unique_ptr<KeyValueStore> store_;
    std::string storage_item_;
    std::string storage_item_tmp_;

    std::optional<std::string> get_with_retries(const std::string& key);
    void set_item(const std::string& key, const std::string& text);
};

}  // namespace fw
