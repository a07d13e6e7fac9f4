// Where the save document is kept: a file with a temporary twin in the user's data folder, or
// two keys of a browser key-value store. Both replace the stored text so that an interrupted
// save leaves the previous document readable.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/key_value_store.h"

namespace fw {

class SaveStorage {
  public:
    virtual ~SaveStorage() = default;

    // The stored text, or nothing when no copy exists. Throws std::exception on failure.
    virtual std::optional<std::string> read() = 0;

    // Stores the text in place of the previous one. Throws std::exception on failure.
    virtual void write(const std::string& text) = 0;

    // Where set_aside_stored kept the stored copies.
    struct KeptCopies {
        std::optional<std::string> read_copy;  // the copy that the last read found
        std::optional<std::string> twin;       // the other copy, which that read passed over
    };

    // Called before a write would replace stored copies that cannot be restored: keeps the copy
    // that the last read found, and the other copy when it may hold another document, each
    // under a new name. Throws std::exception on failure; a later call keeps what this one could
    // not.
    virtual KeptCopies set_aside_stored() = 0;
};

// The document in a file; each write goes to "<name>_tmp", is synced, and then renamed over the
// file. Prints "load:<path>" once, when the folder is first asked for, and "save:<path>" on
// every write. The temporary name is the game's own: whatever else stands there (a link, a
// FIFO, a stray file) is removed before the write, which never follows a link.
class FileSaveStorage : public SaveStorage {
  public:
    // Larger files are not save documents; reading one would only exhaust memory.
    static constexpr long long MaxFileSize = 16LL * 1024 * 1024;

    // folder gives an existing folder ending with a path separator; it is asked at first use.
    FileSaveStorage(std::function<std::string()> folder, std::string file_name);

    std::optional<std::string> read() override;
    void write(const std::string& text) override;
    KeptCopies set_aside_stored() override;

    const std::string& filepath();
    const std::string& filepath_tmp();

  private:
    std::function<std::string()> folder_source_;
    std::string file_name_;
    std::string folder_;
    std::string filepath_;
    std::string filepath_tmp_;
    std::optional<std::string> last_read_path_;

    void resolve_paths();
    std::string set_aside(const std::string& path);
};

// The document under a key of a browser-like store; each write goes to "<key>_tmp" first. A
// load with neither key holding a text is a failure, as the browser reports nothing to parse.
class BrowserSaveStorage : public SaveStorage {
  public:
    BrowserSaveStorage(std::unique_ptr<KeyValueStore> store, std::string key);

    std::optional<std::string> read() override;
    void write(const std::string& text) override;
    KeptCopies set_aside_stored() override;

    const std::string& storage_item() const { return storage_item_; }
    const std::string& storage_item_tmp() const { return storage_item_tmp_; }

  private:
    std::unique_ptr<KeyValueStore> store_;
    std::string storage_item_;
    std::string storage_item_tmp_;
    std::optional<std::string> last_read_key_;

    std::string set_aside(const std::string& text);
};

}  // namespace fw
