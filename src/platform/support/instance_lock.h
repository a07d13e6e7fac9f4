// An advisory lock on the save's folder, held from construction to destruction, by which a
// second copy of the program finds that the first one is using the same save. The folder is
// locked, not a file in it: whatever a file at some name turns out to be (a link, a FIFO, a
// folder, unreadable), the folder that holds the save is always there to lock. The system
// drops the lock with the process, however the process ends, so a crash never leaves the save
// locked.
#pragma once

#include <string>

namespace fw {

class InstanceLock {
  public:
    enum class State {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it
        Unavailable,    // the folder cannot be opened or locked at all; see reason()
    };

    // Never waits for the lock.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    const std::string& reason() const { return reason_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;

    void lock(const std::string& folder);
};

}  // namespace fw
