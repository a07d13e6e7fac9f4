// What the desktop program settles before it opens any file or window: usable standard streams,
// and the one running copy per save.
#pragma once

namespace desktop {

// First thing in main. A closed descriptor 0, 1 or 2 is opened on /dev/null, so that no file or
// X connection opened later takes its number and receives log lines. A closed pipe on standard
// output ends no process (SIGPIPE is ignored), and std::cout writes best effort, line by line.
void prepare_process();

// Locks the save for the life of the process. Returns false, after one line on standard error,
// when another copy of the game holds it. When no lock can be had at all, says so and carries
// on, as the save itself then most likely fails and reports too.
bool claim_save();

}  // namespace desktop
