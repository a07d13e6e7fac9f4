// Sleeps until a timeout or until one of a few connections has something to read: the X
// server's, and the channel by which a later copy asks for the window. Each connection is
// handed to the system once; a poll() would set up and take down a wait on each at every call,
// which made each unseen frame's sleep dearer than a plain one.
#pragma once

#include <cstdint>
#include <vector>

namespace fw {

class ConnectionWatch {
  public:
    static constexpr unsigned MostConnections = 8;

    ConnectionWatch() = default;
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Starts watching a descriptor (an event handle on Windows; -1 for none). Answers the bit
    // by which wait() names it, or 0 (and nothing watched) when it cannot.
    unsigned watch(std::intptr_t connection);
    bool watching() const { return !connections_.empty(); }
    // Sleeps for at most the milliseconds; answers the bits of the connections with news, as
    // soon as there is any, or 0 after the whole time.
    unsigned wait(int milliseconds) const;

  private:
    std::vector<std::intptr_t> connections_;
    std::intptr_t system_ = -1;  // what the system keeps the set in, where it keeps one
};

}  // namespace fw
