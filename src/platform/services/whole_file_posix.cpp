/*
 * The POSIX calls under the shared read and write loops: each makes one system call on a
 * descriptor and hands short counts back, leaving the looping to its caller.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/whole_file_calls.h"

namespace fw::whole_file_calls {

std::optional<Handle> open_for_reading(const std::string& path, int& error) {
    // Opening without O_NONBLOCK would already wait for a FIFO's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) error = errno;
    return fd < 0 ? std::nullopt : std::optional<Handle>(fd);
}

std::optional<unsigned long long> regular_size(Handle file, int& error) {
    struct stat info {};
    error = ::fstat(static_cast<int>(file), &info) != 0 ? errno : 0;
    // A directory also opens read-only, so it is this check that turns it away, with error still
    // 0.
    if (error != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<unsigned long long>(info.st_size);
}

long long read_some(Handle file, char* into, std::size_t size, int& error) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(file), into, size);
        if (n >= 0) return n;
        if (errno != EINTR) return error = errno, -1;
    }
}

// Not repeated on EINTR: Linux has already freed the descriptor, and a second close could hit one
// reused since.
bool close(Handle file, int& error) {
    if (::close(static_cast<int>(file)) == 0) return true;
    error = errno;
    return false;
}

long long write_some(Handle file, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(static_cast<int>(file), data, size);
        // A partial count or 0 goes back as it is; write_whole advances by it or reports ENOSPC.
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace fw::whole_file_calls
