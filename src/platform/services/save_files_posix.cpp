// The save store's file calls on POSIX systems.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/services/save_files.h"
#include "platform/services/save_storage.h"
#include "platform/services/whole_file.h"

namespace fw::save_files {
namespace {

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

// Links from a link to another are followed this far, as the system itself does.
constexpr int MaxLinkHops = 40;

// Whether the tests' seam fails this call; errno then says how.
bool faulted(const char* call) {
    const CallFault fault = call_fault(call);
    if (fault != CallFault::None) errno = fault == CallFault::DiskFull ? ENOSPC : EIO;
    return fault != CallFault::None;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error = errno) {
    throw StorageError(what + " " + path + ": " + std::strerror(error), reason_for(error, path));
}

class FileHandle {
  public:
    FileHandle(const std::string& path, int flags, const char* what)
        : fd_(faulted("open") ? -1 : ::open(path.c_str(), flags, 0644)) {
        if (fd_ < 0) fail(what, path);
    }
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }

    void close(const std::string& path) {
        const int closed = ::close(std::exchange(fd_, -1));
        if (faulted("close") || closed != 0) fail("cannot close", path);
    }

  private:
    int fd_;
};

void rename_file(const std::string& from, const std::string& to) {
    if (faulted("rename") || ::rename(from.c_str(), to.c_str()) != 0)
        fail("cannot rename " + from + " to", to);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A main file that is a link is written where the link points, so that the link, and whatever
// syncs the folder it points into, keeps working; so is a link whose target is missing (a synced
// folder that has not brought the file back yet). A link to anything else is replaced.
std::string write_target(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < MaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? target : path;
        if (!S_ISLNK(info.st_mode)) return S_ISREG(info.st_mode) ? target : path;
        char link[PATH_MAX];
        const ssize_t size = ::readlink(target.c_str(), link, sizeof link - 1);
        if (size <= 0) return path;
        const std::string points_to(link, static_cast<std::size_t>(size));
        target = points_to.front() == '/' ? points_to : folder_of(target) + points_to;
    }
    return path;
}

}  // namespace

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool holds_own_text(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void fail_to_read(const char* what, const std::string& path, int error) {
    fail(what, path, error);
}

void sync_folder(const std::string& folder) {
    FileHandle dir(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                   "cannot open folder");
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    if ((faulted("sync") || ::fsync(dir.fd()) != 0) && errno != EINVAL && errno != ENOTSUP) {
        fail("cannot sync folder", folder);
    }
    dir.close(folder);
}

void write_new_file(const std::string& path, const std::string& text) {
    FileHandle file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, "cannot create");
    try {
        if (faulted("write") || !write_whole(file.fd(), text.data(), text.size())) {
            fail("cannot write", path);
        }
        if (faulted("sync") || ::fsync(file.fd()) != 0) fail("cannot sync", path);
        file.close(path);
    } catch (...) {
        remove_file(path);
        throw;
    }
}

// A main file that is a link to a regular file stays a link: the twin goes beside the file it
// points to and replaces that.
void replace(const std::string& main, const std::string& tmp, const std::string& text) {
    const std::string target = write_target(main);
    const std::string twin = target == main ? tmp : target + "_tmp";
    // The temporary name is ours alone. A link, a FIFO or a stray file there goes, so that the
    // write can neither follow a link nor wait for a reader. A folder stays, and the exclusive
    // create that follows reports it, as it does whatever else keeps the name taken.
    remove_file(twin);
    write_new_file(twin, text);
    rename_file(twin, target);
    sync_folder(folder_of(target));
}

void put_twin_in_place(const std::string& main, const std::string& tmp, const std::string& text) {
    if (write_target(main) != main) return replace(main, tmp, text);
    rename_file(tmp, main);
    sync_folder(folder_of(main));
}

void move_aside(const std::string& from, const std::string& to) {
    rename_file(from, to);
}

void remove_file(const std::string& path) {
    if (!faulted("unlink")) ::unlink(path.c_str());
}

}  // namespace fw::save_files
