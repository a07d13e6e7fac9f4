// A request to end the program, made from a signal handler and seen by work that runs long
// inside one frame (the catch-up after a long absence), which stops early rather than make
// the player wait for it.
#pragma once

namespace fw {

// Safe to call from a signal handler.
void request_stop();
bool stop_requested();

// For tests.
void clear_stop_request();

}  // namespace fw
