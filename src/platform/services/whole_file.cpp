/*
 * Reads a regular file into memory through a single descriptor, and writes a buffer out in full to
 * a descriptor the caller owns. A read opens the name, checks type and size on the descriptor,
 * then appends blocks until end of file. Opening and closing sit in one function, so the checks
 * between them can return early without closing anything.
 */
#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fw {

namespace {
using Problem = WholeFileRead::Problem;

WholeFileRead failed(Problem problem, int error = 0) {
    WholeFileRead result;
    result.problem = problem;
    result.error = error;
    return result;
}

// The type and size come from the open descriptor, so nothing swapped in at the name after
// the open can pass the checks.
WholeFileRead read_open_file(int fd, std::size_t max_size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failed(Problem::CannotRead, errno);
    if (!S_ISREG(info.st_mode)) return failed(Problem::NotRegular);
    if (static_cast<unsigned long long>(info.st_size) > max_size) return failed(Problem::TooLarge);
    WholeFileRead result;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(Problem::CannotRead, errno);
        if (n == 0) return result;
        result.bytes.append(buf, static_cast<std::size_t>(n));
        // The size from fstat is only a starting point, so the limit is checked again after each
        // block; the buffer overshoots it by at most 65536 bytes.
        if (result.bytes.size() > max_size) return failed(Problem::TooLarge);
    }
}
}  // namespace

WholeFileRead read_whole_file(const std::string& path, std::size_t max_size) {
    // Opening without O_NONBLOCK would already wait for a FIFO's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(Problem::CannotOpen, errno);
    WholeFileRead result = read_open_file(fd, max_size);
    // An earlier problem wins over a failing close, so the caller learns the first cause.
    if (::close(fd) != 0 && result.problem == Problem::None) {
        return failed(Problem::CannotClose, errno);
    }
    return result;
}

bool write_whole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A return of 0 sets no errno, and trying again could loop for ever.
            errno = ENOSPC;
            return false;
        }
        // If 60 of 100 bytes were taken, the next round starts 60 bytes further on with 40 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace fw
