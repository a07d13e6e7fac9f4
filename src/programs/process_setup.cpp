#include "programs/process_setup.h"

#include <iostream>
#include <optional>
#include <string>

#include "game.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services/log.h"
#include "platform/support/instance_channel.h"
#include "platform/support/instance_lock.h"

namespace desktop {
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
