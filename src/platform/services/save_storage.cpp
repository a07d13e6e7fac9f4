#include "platform/services/save_storage.h"

#ifndef _WIN32  // Windows keeps its file store in save_storage_win32.cpp
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/wall_clock.h"
#include "platform/services/whole_file.h"

namespace fw {
namespace {

#ifndef _WIN32
// What the player can do something about, from the system's error number.
std::string reason_for(int error, const std::string& path) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "no permission to write " + path;
        default:
            return std::string(std::strerror(error)) + " (" + path + ")";
    }
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error = errno) {
    throw StorageError(what + " " + path + ": " + std::strerror(error), reason_for(error, path));
}

class FileHandle {
  public:
    FileHandle(const std::string& path, int flags, const char* what)
        : fd_(::open(path.c_str(), flags, 0644)) {
        if (fd_ < 0) fail(what, path);
    }
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }

    void close(const std::string& path) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) fail("cannot close", path);
    }

  private:
    int fd_;
};

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file of its own, not a link to one, with something in it.
bool holds_own_text(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string read_whole(const std::string& path) {
    WholeFileRead file = read_whole_file(path, FileSaveStorage::MaxFileSize);
    switch (file.problem) {
        case WholeFileRead::Problem::None:
            return std::move(file.bytes);
        case WholeFileRead::Problem::CannotOpen:
            fail("cannot open", path, file.error);
        case WholeFileRead::Problem::NotRegular:
            throw std::runtime_error("not a regular file: " + path);
        case WholeFileRead::Problem::TooLarge:
            throw std::runtime_error("save file too large: " + path);
        case WholeFileRead::Problem::CannotRead:
            fail("cannot read", path, file.error);
        case WholeFileRead::Problem::CannotClose:
            fail("cannot close", path, file.error);
    }
    throw std::logic_error("read_whole: unknown problem");
}

// Makes a rename inside the folder survive a power loss.
void sync_folder(const std::string& folder) {
    FileHandle dir(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                   "cannot open folder");
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    if (::fsync(dir.fd()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        fail("cannot sync folder", folder);
    }
    dir.close(folder);
}

void rename_file(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail("cannot rename " + from + " to", to);
}

// The temporary name is ours alone. A link, a FIFO or a stray file there goes, so that the write
// can neither follow a link nor wait for a reader. A folder stays, and the exclusive create that
// follows reports it, as it does whatever else keeps the name taken.
void clear_temporary(const std::string& path) {
    ::unlink(path.c_str());
}

#endif

}  // namespace

// "<name>.corrupt-<unix time>": the name under which an unusable copy is kept.
std::string set_aside_name(const std::string& name) {
    const auto seconds = static_cast<long long>(std::floor(wall_clock()));
    return name + ".corrupt-" + std::to_string(seconds);
}

namespace {

// When a kept copy was made, from the part of its name after "<name>.corrupt-": the unix time,
// then the number of the copy within that second (1 for the first).
std::optional<std::pair<long long, long long>> kept_age(const std::string& suffix) {
    const std::size_t dash = suffix.find('-');
    const std::string seconds = suffix.substr(0, dash);
    const std::string nth = dash == std::string::npos ? "1" : suffix.substr(dash + 1);
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.size() < 19 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(seconds) || !digits(nth)) return std::nullopt;
    return std::make_pair(std::stoll(seconds), std::stoll(nth));
}

}  // namespace

// Of the names that start with "<name>.corrupt-", those past the newest `keep`.
std::vector<std::string> oldest_kept(const std::vector<std::string>& names,
                                     const std::string& name, int keep) {
    const std::string prefix = name + ".corrupt-";
    std::vector<std::tuple<long long, long long, std::string>> kept;
    for (const std::string& candidate : names) {
        if (candidate.compare(0, prefix.size(), prefix) != 0) continue;
        if (const auto age = kept_age(candidate.substr(prefix.size()))) {
            kept.emplace_back(age->first, age->second, candidate);
        }
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> out;
    for (std::size_t i = 0; i + keep < kept.size(); ++i) out.push_back(std::get<2>(kept[i]));
    return out;
}

namespace {

#ifndef _WIN32
std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// A main file that is a link to a regular file is written where the link points, so that the
// link, and whatever syncs the folder it points into, keeps working.
std::string write_target(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (!is_regular_file(path)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A file that did not exist, with the text in it and synced. One that cannot be written fully
// is removed again: an empty or cut-off file would look like a save at the next start.
void write_new_file(const std::string& path, const std::string& text) {
    FileHandle file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, "cannot create");
    try {
        if (!write_whole(file.fd(), text.data(), text.size())) fail("cannot write", path);
        if (::fsync(file.fd()) != 0) fail("cannot sync", path);
        file.close(path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

// Writes the text to `tmp`, syncs it and renames it over `target`.
void replace_file(const std::string& tmp, const std::string& target, const std::string& text) {
    clear_temporary(tmp);
    write_new_file(tmp, text);
    rename_file(tmp, target);
    sync_folder(folder_of(target));
}

#endif

}  // namespace

#ifndef _WIN32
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

const std::string& FileSaveStorage::filepath() {
    resolve_paths();
    return filepath_;
}

const std::string& FileSaveStorage::filepath_tmp() {
    resolve_paths();
    return filepath_tmp_;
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
    const bool present = copy == Copy::Main ? is_regular_file(path) : holds_own_text(path);
    if (!present) return std::nullopt;
    return read_whole(path);
}

void FileSaveStorage::write(const std::string& text) {
    resolve_paths();
    log_line("save:" + filepath_);
    const std::string target = write_target(filepath_);
    replace_file(target == filepath_ ? filepath_tmp_ : target + "_tmp", target, text);
}

// With the text at hand the copy is written anew and the stored one stays until a save replaces
// it, so a save that then fails still leaves the player's file where it was. A copy that could
// not be read is moved instead.
std::optional<std::string> FileSaveStorage::set_aside(Copy copy,
                                                      const std::optional<std::string>& text) {
    const std::string& path = path_of(copy);
    if (!exists(path)) return std::nullopt;
    const std::string base = set_aside_name(filepath_);
    std::string target = base;
    for (int n = 2; exists(target); ++n) target = base + "-" + std::to_string(n);
    if (text) {
        write_new_file(target, *text);
    } else {
        rename_file(path, target);
    }
    sync_folder(folder_);
    remove_oldest_kept();
    return target;
}

// A copy that cannot be removed now goes at a later keeping-aside.
void FileSaveStorage::remove_oldest_kept() {
    for (const std::string& old : oldest_kept(folder_entries(folder_), file_name_, KeptAsideLimit)) {
        ::unlink((folder_ + old).c_str());
    }
}

#endif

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

void BrowserSaveStorage::write(const std::string& text) {
    try {
        store_->set_item(storage_item_tmp_, text);
        store_->set_item(storage_item_, text);
    } catch (const StorageError&) {
        throw;
    } catch (const std::exception& e) {
        throw StorageError(e.what(),
                           browser_reason(e.what(), "the browser's storage could not be written"));
    }
}

std::optional<std::string> BrowserSaveStorage::set_aside(Copy copy,
                                                         const std::optional<std::string>& text) {
    const std::optional<std::string> value = text ? text : store_->get_item(name(copy));
    if (!value || value->empty()) return std::nullopt;
    const std::string base = set_aside_name(storage_item_);
    std::string target = base;
    for (int n = 2; store_->get_item(target); ++n) target = base + "-" + std::to_string(n);
    try {
        store_->set_item(target, *value);
    } catch (const std::exception& e) {
        throw StorageError(e.what(),
                           browser_reason(e.what(), "the browser's storage could not be written"));
    }
    remove_oldest_kept();
    return target;
}

void BrowserSaveStorage::remove_oldest_kept() {
    for (const std::string& old : oldest_kept(store_->keys(), storage_item_, KeptAsideLimit)) {
        store_->remove_item(old);
    }
}

}  // namespace fw
