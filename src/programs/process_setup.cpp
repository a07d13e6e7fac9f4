#include "programs/process_setup.h"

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
#include "platform/sdl/sdl_backend.h"
#include "platform/support/instance_channel.h"
#include "platform/support/instance_lock.h"
#include "platform/services/log.h"

namespace desktop {
#ifndef _WIN32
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
#endif

namespace {

int ask_running_copy(const std::string& folder) {
    if (fw::InstanceChannel::ask_to_show(folder)) {
        std::cerr << "purrholm: already running; its window is shown" << std::endl;
        return 0;
    }
    std::cerr << "purrholm: already running (another copy holds " << folder
              << "), and it did not answer" << std::endl;
    return 1;
}

}  // namespace

std::optional<int> claim_save(fw::SdlBackend& backend) {
    static std::optional<fw::InstanceLock> lock;
    static std::optional<fw::InstanceChannel> channel;
    std::string folder;
    try {
        folder = App::save_folder();
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        return std::nullopt;
    }
    lock.emplace(folder);
    switch (lock->state()) {
        case fw::InstanceLock::State::Held:
            channel.emplace(folder);
            if (channel->listening()) {
                backend.serve_show_requests(&*channel);
            } else {
                fw::log_line("Exception " + channel->reason());
            }
            return std::nullopt;
        case fw::InstanceLock::State::HeldElsewhere:
            return ask_running_copy(folder);
        case fw::InstanceLock::State::Unavailable:
            fw::log_line("Exception " + lock->reason());
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace desktop
