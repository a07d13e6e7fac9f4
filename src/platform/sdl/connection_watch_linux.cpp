/*
 * Waits on all connections through one epoll set, made by the first watch() and closed with the
 * object. Each entry carries its own bit, which wait() merges into its answer.
 */
#include <sys/epoll.h>
#include <unistd.h>

#include "platform/sdl/connection_watch.h"

namespace fw {

ConnectionWatch::~ConnectionWatch() {
    // Closes only the set; the watched descriptors stay open.
    if (system_ >= 0) ::close(static_cast<int>(system_));
}

unsigned ConnectionWatch::watch(std::intptr_t connection) {
    if (connection < 0 || connections_.size() >= MostConnections) return 0;
    if (system_ < 0) system_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (system_ < 0) return 0;
    epoll_event readable{};
    readable.events = EPOLLIN;
    // The bit follows the place in connections_: the third connection gets 4.
    readable.data.u32 = 1u << connections_.size();
    const int fd = static_cast<int>(connection);
    if (::epoll_ctl(static_cast<int>(system_), EPOLL_CTL_ADD, fd, &readable) != 0) return 0;
    connections_.push_back(connection);
    return readable.data.u32;
}

unsigned ConnectionWatch::wait(int milliseconds) const {
    if (system_ < 0) return 0;
    epoll_event ready[MostConnections];
    const int count = ::epoll_wait(static_cast<int>(system_), ready, static_cast<int>(MostConnections), milliseconds);
    unsigned news = 0;
    // A failed or interrupted wait gives -1, which skips the loop and answers 0.
    for (int i = 0; i < count; ++i) news |= ready[i].data.u32;
    return news;
}

}  // namespace fw
