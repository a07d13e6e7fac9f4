#include "platform/services/save_storage.h"

#ifndef _WIN32  // Windows keeps its file store in save_storage_win32.cpp
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/services/log.h"
#include "platform/services/wall_clock.h"
#include "platform/services/whole_file.h"

namespace fw {
namespace {

#ifndef _WIN32
[[noreturn]] void fail(const std::string& what, const std::string& path, int error = errno) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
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

// "<name>.corrupt-<unix time>": the name under which an unusable copy is kept.
std::string set_aside_name(const std::string& name) {
    const auto seconds = static_cast<long long>(std::floor(wall_clock()));
    return name + ".corrupt-" + std::to_string(seconds);
}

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

std::optional<std::string> FileSaveStorage::read() {
    resolve_paths();
    last_read_path_.reset();
    if (is_regular_file(filepath_)) {
        last_read_path_ = filepath_;
    } else if (is_regular_file(filepath_tmp_)) {
        last_read_path_ = filepath_tmp_;
    } else {
        return std::nullopt;
    }
    return read_whole(*last_read_path_);
}

void FileSaveStorage::write(const std::string& text) {
    resolve_paths();
    log_line("save:" + filepath_);
    clear_temporary(filepath_tmp_);
    FileHandle file(filepath_tmp_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    "cannot create");
    if (!write_whole(file.fd(), text.data(), text.size())) fail("cannot write", filepath_tmp_);
    if (::fsync(file.fd()) != 0) fail("cannot sync", filepath_tmp_);
    file.close(filepath_tmp_);
    rename_file(filepath_tmp_, filepath_);
    sync_folder(folder_);
}

// The temporary file is read only when there is no main file, so next to a main file that was
// read it may hold the newer document, left by a save that stopped before its rename.
SaveStorage::KeptCopies FileSaveStorage::set_aside_stored() {
    resolve_paths();
    KeptCopies kept;
    const bool read_temporary = last_read_path_ == filepath_tmp_;
    if (last_read_path_ && exists(*last_read_path_)) kept.read_copy = set_aside(*last_read_path_);
    last_read_path_.reset();
    if (!read_temporary && holds_own_text(filepath_tmp_)) kept.twin = set_aside(filepath_tmp_);
    return kept;
}

std::string FileSaveStorage::set_aside(const std::string& path) {
    const std::string base = set_aside_name(filepath_);
    std::string target = base;
    for (int n = 2; exists(target); ++n) target = base + "-" + std::to_string(n);
    rename_file(path, target);
    sync_folder(folder_);
    return target;
}

#endif

// ---- browser backend

BrowserSaveStorage::BrowserSaveStorage(std::unique_ptr<KeyValueStore> store, std::string key)
    : store_(std::move(store)),
      storage_item_(std::move(key)),
      storage_item_tmp_(storage_item_ + "_tmp") {}

std::optional<std::string> BrowserSaveStorage::read() {
    last_read_key_.reset();
    auto text = store_->get_item(storage_item_);
    if (text && !text->empty()) {
        last_read_key_ = storage_item_;
        return text;
    }
    text = store_->get_item(storage_item_tmp_);
    if (!text) throw std::runtime_error("no save document stored under " + storage_item_);
    last_read_key_ = storage_item_tmp_;
    return text;
}

void BrowserSaveStorage::write(const std::string& text) {
    store_->set_item(storage_item_tmp_, text);
    store_->set_item(storage_item_, text);
}

// Every save writes both keys alike, so the temporary key is worth keeping only when it holds
// something else: the newer document of a save that stopped half-way.
SaveStorage::KeptCopies BrowserSaveStorage::set_aside_stored() {
    KeptCopies kept;
    const bool read_temporary = last_read_key_ == storage_item_tmp_;
    std::optional<std::string> read_text;
    if (last_read_key_) read_text = store_->get_item(*last_read_key_);
    if (read_text && !read_text->empty()) kept.read_copy = set_aside(*read_text);
    last_read_key_.reset();
    if (!read_temporary) {
        const auto twin_text = store_->get_item(storage_item_tmp_);
        if (twin_text && !twin_text->empty() && twin_text != read_text) {
            kept.twin = set_aside(*twin_text);
        }
    }
    return kept;
}

std::string BrowserSaveStorage::set_aside(const std::string& text) {
    const std::string base = set_aside_name(storage_item_);
    std::string target = base;
    for (int n = 2; store_->get_item(target); ++n) target = base + "-" + std::to_string(n);
    store_->set_item(target, text);
    return target;
}

}  // namespace fw
