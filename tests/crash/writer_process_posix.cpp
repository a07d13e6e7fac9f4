#include "writer_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace crash {

// A forked writer needs no start of its own.
void run_if_writer(int, char**, const Writer&) {}

std::int64_t kill_writer_after(const std::string& folder, std::int64_t first,
                               std::chrono::microseconds delay, const Writer& writer) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(fds[0]);
        writer(folder, first, [ack = fds[1]](std::int64_t seq) {
            if (::write(ack, &seq, sizeof seq) != sizeof seq) std::_Exit(3);
        });
        std::_Exit(0);
    }
    ::close(fds[1]);
    // The moment of the kill is what the test varies; nothing waits on it.
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::int64_t last = -1;
    std::int64_t seq = 0;
    while (::read(fds[0], &seq, sizeof seq) == sizeof seq) last = seq;
    ::close(fds[0]);
    return last;
}

}  // namespace crash
