// What the desktop program settles before it opens any file or window: usable standard streams,
// and the one running copy per save.
#pragma once

#include <optional>

namespace fw {
class SdlBackend;
}

namespace desktop {

// First thing in main. A closed descriptor 0, 1 or 2 is opened on /dev/null, so that no file or
// X connection opened later takes its number and receives log lines. A closed pipe on standard
// output ends no process (SIGPIPE is ignored), and std::cout writes best effort, line by line.
void prepare_process();

// Claims the one running copy of the user for the life of the process, whatever the data
// folder allows, and lets the backend show its window to any copy started later. When another
// copy holds the claim, asks that copy to show its window, says so in one line on standard error
// and returns the exit status: 0 when the running copy answered, 1 when it did not. When no
// claim can be had at all (out of resources), says so and carries on.
std::optional<int> claim_save(fw::SdlBackend& backend);

}  // namespace desktop
