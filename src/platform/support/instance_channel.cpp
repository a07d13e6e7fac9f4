#include "platform/support/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace fw {
namespace {

// A socket address for a file in the folder. A path too long for sockaddr_un goes through
// the folder's entry in /proc, which stays short whatever the folder's name.
class Address {
  public:
    explicit Address(const std::string& folder) {
        std::string path = folder + "/" + InstanceChannel::SocketName;
        if (path.size() >= sizeof(address_.sun_path)) {
            folder_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_fd_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(folder_fd_) + "/" +
                   InstanceChannel::SocketName;
        }
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
        usable_ = true;
    }
    ~Address() {
        if (folder_fd_ >= 0) ::close(folder_fd_);
    }
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    bool usable() const { return usable_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof(address_); }
    const char* path() const { return address_.sun_path; }

  private:
    sockaddr_un address_{};
    int folder_fd_ = -1;
    bool usable_ = false;
};

std::string failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// Only a socket is taken for one left behind; anything else at the name stays.
void remove_stale_socket(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path);
}

bool wait_readable(int fd, std::chrono::milliseconds timeout) {
    pollfd readable{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&readable, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

bool InstanceChannel::listening() const { return fd_ >= 0; }

InstanceChannel::InstanceChannel(const std::string& folder) : folder_(folder) {
    const Address address(folder);
    if (!address.usable()) {
        reason_ = failure("cannot open " + folder);
        return;
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        reason_ = failure("cannot make a socket");
        return;
    }
    remove_stale_socket(address.path());
    // Made without rights for others from the start, not narrowed after.
    const mode_t mask = ::umask(0177);
    const int bound = ::bind(fd_, address.get(), address.size());
    ::umask(mask);
    if (bound != 0 || ::listen(fd_, 8) != 0) {
        reason_ = failure("cannot listen at " + folder + "/" + SocketName);
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceChannel::~InstanceChannel() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Still under the lock, which goes after the channel: no later copy listens there yet.
    const Address address(folder_);
    if (address.usable()) remove_stale_socket(address.path());
}

void InstanceChannel::serve(const std::function<void()>& show) {
    if (fd_ < 0) return;
    for (;;) {
        const int asking = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (asking < 0) return;
        show();
        // The asking copy waits for nothing else; a copy gone already loses nothing.
        (void)::send(asking, Answer, std::strlen(Answer), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(asking);
    }
}

bool InstanceChannel::ask_to_show(const std::string& folder, std::chrono::milliseconds timeout) {
    const Address address(folder);
    if (!address.usable()) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()));
    };
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, address.get(), address.size()) == 0) {
            char answer[16] = {};
            const bool answered = wait_readable(fd, left()) &&
                                  ::recv(fd, answer, sizeof(answer) - 1, 0) > 0 &&
                                  std::string(answer) == Answer;
            ::close(fd);
            return answered;
        }
        const int error = errno;
        ::close(fd);
        // The running copy takes the lock a moment before it listens.
        const bool may_come = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
        if (!may_come || left() < RetryInterval) return false;
        ::poll(nullptr, 0, static_cast<int>(RetryInterval.count()));
    }
}

}  // namespace fw
