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

#include "platform/support/best_effort_output.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/support/instance_channel.h"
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

int ask_running_copy() {
    if (fw::InstanceChannel::ask_to_show()) {
        std::cerr << "purrholm: already running; its window is shown" << std::endl;
        return 0;
    }
    std::cerr << "purrholm: already running, and the running copy did not answer" << std::endl;
    return 1;
}

}  // namespace

std::optional<int> claim_save(fw::SdlBackend& backend) {
    static std::optional<fw::InstanceChannel> channel;
    channel.emplace();
    switch (channel->state()) {
        case fw::InstanceChannel::State::Held:
            backend.serve_show_requests(&*channel);
            return std::nullopt;
        case fw::InstanceChannel::State::HeldElsewhere:
            return ask_running_copy();
        case fw::InstanceChannel::State::Unavailable:
            fw::log_line("Exception " + channel->reason());
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace desktop
