// The channel on Linux: an abstract Unix socket named "purrholm-<user id>". It is no file, so
// no folder's state can keep it from being made, and it goes with the process. Any user may
// bind any abstract name, so each end checks who the other is: a copy of another user neither
// gets the window shown nor passes for the running copy.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/support/instance_channel.h"

namespace fw {

struct InstanceChannel::Held {
    int fd;
};

namespace {

// Abstract: a zero byte first, and the name as long as the size says, without an end.
socklen_t address_of(const std::string& suffix, sockaddr_un& address) {
    const std::string name = "purrholm-" + std::to_string(::geteuid()) + suffix;
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

std::string failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// A copy that gave up waiting (the running copy was stopped, or busy) has closed its end; it
// asked for nothing any more, and a window that comes forward long after would surprise.
bool still_asking(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

bool answered_within(int fd, std::chrono::milliseconds timeout) {
    pollfd readable{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&readable, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    char answer[16] = {};
    return ready > 0 && ::recv(fd, answer, sizeof(answer) - 1, 0) > 0 &&
           std::string(answer) == InstanceChannel::Answer;
}

}  // namespace

InstanceChannel::InstanceChannel(const std::string& suffix) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reason_ = failure("cannot make a socket");
        return;
    }
    sockaddr_un address{};
    const socklen_t size = address_of(suffix, address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd, 8) == 0) {
        held_ = std::make_unique<Held>(Held{fd});
        state_ = State::Held;
        return;
    }
    if (errno == EADDRINUSE) {
        state_ = State::HeldElsewhere;
    } else {
        reason_ = failure("cannot listen for later copies");
    }
    ::close(fd);
}

InstanceChannel::~InstanceChannel() {
    if (held_) ::close(held_->fd);
}

std::intptr_t InstanceChannel::waitable() const {
    return held_ ? held_->fd : -1;
}

void InstanceChannel::serve(const std::function<void()>& show) {
    if (!held_) return;
    for (;;) {
        const int asking = ::accept4(held_->fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (asking < 0) return;
        if (same_user(asking) && still_asking(asking)) {
            show();
            // The asking copy waits for nothing else; a copy gone already loses nothing.
            (void)::send(asking, Answer, std::strlen(Answer), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ::close(asking);
    }
}

bool InstanceChannel::ask_to_show(const std::string& suffix, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    const socklen_t size = address_of(suffix, address);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Never blocks in connect: a running copy that stopped serving fills its queue.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0) {
            const bool answered = same_user(fd) && answered_within(fd, time_left(deadline));
            ::close(fd);
            return answered;
        }
        const int error = errno;
        ::close(fd);
        // The running copy binds a moment before it listens, and serves a full queue soon.
        const bool may_come = error == ECONNREFUSED || error == EAGAIN;
        if (!may_come || time_left(deadline) < RetryInterval) return false;
        ::poll(nullptr, 0, static_cast<int>(RetryInterval.count()));
    }
}

}  // namespace fw
