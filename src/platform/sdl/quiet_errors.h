// For a library that writes its own complaints to standard error where the program says the
// same in one line of its own: ALSA, asked for a sound card the machine lacks, writes eight.
#pragma once

#include <functional>

namespace fw {

// Runs the call with standard error pointing nowhere, and puts it back after.
void without_standard_error(const std::function<void()>& call);

}  // namespace fw
