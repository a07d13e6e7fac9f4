// How a second copy of the program, started on a save that a running copy plays, gets the
// running copy's window shown instead of doing nothing visible. On Linux it is a Unix socket in
// the save's folder (mode 0600, so only the same user reaches it); on Windows a named pipe whose
// name comes from the save's folder, open to the same user only. A connection is the request;
// the running copy shows its window and answers "shown".
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class InstanceChannel {
  public:
    static constexpr const char* SocketName = "purrholm.socket";
    static constexpr const char* Answer = "shown\n";
    // A running copy answers within a frame, unless it is busy catching up on a long absence.
    static constexpr std::chrono::milliseconds AnswerTimeout{3000};
    static constexpr std::chrono::milliseconds RetryInterval{50};

    // The running copy, which holds the save's lock: listens in the folder, replacing a
    // socket that a copy which ended left there.
    explicit InstanceChannel(const std::string& folder);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    bool listening() const;
    const std::string& reason() const { return reason_; }

    // Never waits: for each copy that asked since the last call, calls show and answers.
    void serve(const std::function<void()>& show);

    // The second copy: whether the copy listening in the folder answered within the timeout.
    static bool ask_to_show(const std::string& folder,
                            std::chrono::milliseconds timeout = AnswerTimeout);

  private:
#ifdef _WIN32
    struct Pipe;
    std::unique_ptr<Pipe> pipe_;
#else
    int fd_ = -1;
#endif
    std::string folder_;
    std::string reason_;
};

}  // namespace fw
