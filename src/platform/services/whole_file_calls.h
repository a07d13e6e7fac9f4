// The system calls under whole_file's loops, one file per system: whole_file_posix.cpp and
// whole_file_win32.cpp. Each failure gives its errno in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fw::whole_file_calls {

using Handle = std::intptr_t;  // a descriptor, or a Windows HANDLE

// Opened for reading without waiting: a FIFO's writer or a device must not hold the game.
std::optional<Handle> open_for_reading(const std::string& path, int& error);
// The size of a regular (disk) file; nothing, with error 0, for anything else.
std::optional<unsigned long long> regular_size(Handle file, int& error);
// Bytes read, 0 at the end, -1 on failure; interrupted reads are tried again.
long long read_some(Handle file, char* into, std::size_t size, int& error);
bool close(Handle file, int& error);
// Bytes written, -1 on failure with errno set (GetLastError's code on Windows); interrupted
// writes are tried again.
long long write_some(Handle file, const char* data, std::size_t size);

}  // namespace fw::whole_file_calls
