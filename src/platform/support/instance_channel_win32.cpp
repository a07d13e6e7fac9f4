// On Windows a second copy cannot yet ask the running one to show its window: it says that the
// save is in use and ends, and the player finds the window on the task bar.
#include "platform/support/instance_channel.h"

namespace fw {

InstanceChannel::InstanceChannel(const std::string& folder) : folder_(folder) {}

InstanceChannel::~InstanceChannel() = default;

void InstanceChannel::serve(const std::function<void()>&) {}

bool InstanceChannel::ask_to_show(const std::string&, std::chrono::milliseconds) { return false; }

}  // namespace fw
