#include "platform/support/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {

InstanceLock::InstanceLock(const std::string& folder) {
    lock(folder);
    if (state_ != State::Held && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

// A folder reached through a link is the folder the save goes to, so the link is followed:
// every copy locks the same folder however it names it.
void InstanceLock::lock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        reason_ = "cannot open " + folder + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        reason_ = "cannot lock " + folder + ": " + std::strerror(errno);
    }
}

}  // namespace fw
