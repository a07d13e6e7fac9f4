/*
 * Turns the state of the instance channel into main's next step: no value lets the game start, a
 * number ends the process with that status.
 */
#include "programs/process_setup.h"

#include <iostream>
#include <optional>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/services/log.h"
#include "platform/support/instance_channel.h"

namespace desktop {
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
    // Static, so that the claim and the pointer handed to the backend outlive this call. A second
    // call would destroy the first channel, so call this once.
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
