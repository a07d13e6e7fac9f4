// The process set-up on POSIX systems: standard descriptors that are surely open, no death by
// SIGPIPE, and a standard output that writes line by line, best effort.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/support/best_effort_output.h"
#include "programs/process_setup.h"

namespace desktop {
namespace {

void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace

void prepare_process() {
    open_closed_standard_descriptors();
    std::signal(SIGPIPE, SIG_IGN);
    // Progress lines reach a pipe or a log file as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Never freed: std::cout is still flushed after every static object is gone.
    std::cout.rdbuf(new fw::BestEffortOutput(stdout));
}

}  // namespace desktop
