// The process the crash test kills: it saves document after document into a folder and reports
// each one it finished through a pipe. writer_process_posix.cpp forks it on POSIX;
// writer_process_win32.cpp starts the test program again on Windows, which has no fork.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace crash {

// Saves documents first, first + 1, ... into the folder for ever, calling finished(n) once
// document n is saved.
using Writer = std::function<void(const std::string& folder, std::int64_t first,
                                  const std::function<void(std::int64_t)>& finished)>;

// In a process that was started as a writer, runs the writer and never returns. Call it first
// thing in main.
void run_if_writer(int argc, char** argv, const Writer& writer);

// Starts a writer, lets it save for about `delay`, and kills it without a chance to finish
// anything. Gives the last document it reported finished, or -1 when it finished none.
std::int64_t kill_writer_after(const std::string& folder, std::int64_t first,
                               std::chrono::microseconds delay, const Writer& writer);

}  // namespace crash
