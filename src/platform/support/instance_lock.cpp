#include "platform/support/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {
namespace {

// The lock file is never written, so a read-only one locks as well. A link or a FIFO in its
// place is not followed or waited on.
int open_lock_file(const std::string& path) {
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | Flags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    return ::open(path.c_str(), O_RDONLY | Flags);
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path) {
    lock(path);
    if (state_ != State::Held && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void InstanceLock::lock(const std::string& path) {
    fd_ = open_lock_file(path);
    if (fd_ < 0) {
        reason_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason_ = "not a regular file: " + path;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        reason_ = "cannot lock " + path + ": " + std::strerror(errno);
    }
}

}  // namespace fw
