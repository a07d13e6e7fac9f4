// Whole files in and out through plain descriptors, for the save, the assets and the
// screenshots alike. All of them open names in folders that anything may have been put into,
// so a read takes regular files only and never waits: a FIFO or a device at the name must not
// hold the game for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

struct WholeFileRead {
    enum class Problem { None, CannotOpen, NotRegular, TooLarge, CannotRead, CannotClose };
    std::string bytes;
    Problem problem = Problem::None;
    int error = 0;  // errno, for CannotOpen, CannotRead and CannotClose
};

// The file's bytes, or why there are none. A file larger than max_size, or one that grows past
// it while it is read, is TooLarge.
WholeFileRead read_whole_file(const std::string& path, std::size_t max_size);

// Writes all the bytes to the open file (a descriptor, or a Windows HANDLE), retrying
// interrupted and partial writes. Returns false, with errno set, when it cannot (ENOSPC for a
// write that makes no progress; on Windows GetLastError says why).
bool write_whole(std::intptr_t file, const char* data, std::size_t size);

}  // namespace fw
