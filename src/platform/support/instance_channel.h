// One running copy of the game per user, and the way a copy started later gets that copy's
// window shown instead of playing a second cat. Both rest on a name that belongs to the user
// and needs no file anywhere, so that no state of the data folder (read-only, missing, a file
// where a folder should be) lets a second copy play: on Linux an abstract Unix socket named
// with the user's id, on Windows named objects in the logon session's namespace named with the
// user's SID. Holding the name is the claim; the system lets go of it with the process, however
// the process ends. A later copy that finds the name held asks its holder to show its window.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class InstanceChannel {
  public:
    enum class State {
        Held,           // this process holds the name and serves the channel
        HeldElsewhere,  // another copy of the same user holds it
        Unavailable,    // the name cannot be had (out of resources, held by another user)
    };
    static constexpr const char* Answer = "shown\n";
    // A running copy answers within a frame, unless it is busy catching up on a long absence.
    static constexpr std::chrono::milliseconds AnswerTimeout{3000};
    static constexpr std::chrono::milliseconds RetryInterval{50};

    // Claims the user's name; tests add a suffix of their own to keep out of a game's way.
    // Never waits.
    explicit InstanceChannel(const std::string& suffix = "");
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    State state() const { return state_; }
    const std::string& reason() const { return reason_; }

    // What a sleep can wait on, to wake as soon as a copy asks: a descriptor on Linux, an event
    // handle on Windows; -1 while nothing is held.
    std::intptr_t waitable() const;

    // Never waits: for each copy of the same user that asked since the last call, calls show
    // and answers it.
    void serve(const std::function<void()>& show);

    // The later copy: whether the copy holding the name answered within the timeout.
    static bool ask_to_show(const std::string& suffix = "",
                            std::chrono::milliseconds timeout = AnswerTimeout);

  private:
    struct Held;
    std::unique_ptr<Held> held_;
    State state_ = State::Unavailable;
    std::string reason_;
};

// What is left of the timeout until a deadline, never below zero.
inline std::chrono::milliseconds time_left(std::chrono::steady_clock::time_point deadline) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()));
}

}  // namespace fw
