// Sleeps until a timeout or until a connection (the X server's) has something to read.
// The connection is handed to the kernel once; a poll() would set up and take down a wait on
// the socket at every call, which made each unseen frame's sleep dearer than a plain one.
#pragma once

namespace fw {

class ConnectionWatch {
  public:
    ConnectionWatch() = default;
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Starts watching the descriptor; false (and nothing watched) when it cannot.
    bool watch(int fd);
    bool watching() const { return epoll_fd_ >= 0; }
    // Sleeps for at most the milliseconds; true as soon as the connection has news.
    bool wait(int milliseconds) const;

  private:
    int epoll_fd_ = -1;
};

}  // namespace fw
