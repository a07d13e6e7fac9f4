/*
 * Keeps one epoll set with a single descriptor in it, so that a wait is one system call without
 * any set-up.
 */
#include "platform/sdl/connection_watch.h"

#include <sys/epoll.h>
#include <unistd.h>

namespace fw {

ConnectionWatch::~ConnectionWatch() {
    if (epoll_fd_ >= 0) ::close(epoll_fd_);
}

bool ConnectionWatch::watch(int fd) {
    if (fd < 0 || epoll_fd_ >= 0) return false;
    const int epoll_fd = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_fd < 0) return false;
    epoll_event readable{};
    readable.events = EPOLLIN;
    readable.data.fd = fd;
    if (::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &readable) != 0) {
        ::close(epoll_fd);
        return false;
    }
    // Stored only once registration has worked, so after a failure watching() stays false.
    epoll_fd_ = epoll_fd;
    return true;
}

bool ConnectionWatch::wait(int milliseconds) const {
    if (epoll_fd_ < 0) return false;
    epoll_event ready{};
    // A timeout (0) and an interrupted wait (-1) both count as no news.
    return ::epoll_wait(epoll_fd_, &ready, 1, milliseconds) > 0;
}

}  // namespace fw
