// The game's log: plain lines on standard output as things happen, without levels or time
// stamps. The desktop program makes standard output best effort (programs/process_setup.h), so a
// closed or full output loses lines but never stops the game.
#pragma once

#include <functional>
#include <string>

namespace fw {

// Writes the text and a line feed, and flushes. The text may hold line feeds of its own.
void log_line(const std::string& text);

using LogReceiver = std::function<void(const std::string& text)>;

// For tests: while a receiver is set, it gets every line instead of standard output; an empty
// one restores standard output. Returns the receiver it replaces.
LogReceiver set_log_receiver(LogReceiver receiver);

}  // namespace fw
