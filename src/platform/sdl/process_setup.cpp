#include "platform/sdl/process_setup.h"

#ifndef _WIN32  // Windows sets its process up in process_setup_win32.cpp
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>

#include "game.h"
#include "platform/support/best_effort_output.h"
#include "platform/support/instance_lock.h"
#include "platform/services/log.h"

namespace desktop {
#ifndef _WIN32
namespace {

void open_closed_standard_descriptors() {
    // Goes upwards because open() returns the lowest free number: with 0 and 2 closed, the first
    // open gets 0 and the next gets 2, so dup2 is rarely needed.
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
#endif

bool claim_save() {
    static std::optional<fw::InstanceLock> lock;
    std::string path;
    try {
        path = Savedata::lock_file_path(App::save_folder());
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        return true;
    }
    lock.emplace(path);
    switch (lock->state()) {
        case fw::InstanceLock::State::Held:
            return true;
        case fw::InstanceLock::State::HeldElsewhere:
            std::cerr << "purrholm: already running (another copy holds " << path << ")"
                      << std::endl;
            return false;
        case fw::InstanceLock::State::Unavailable:
            fw::log_line("Exception " + lock->reason());
            return true;
    }
    return true;
}

}  // namespace desktop
