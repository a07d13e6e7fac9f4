// The read and write loops, once for every system; the calls they make are in
// whole_file_posix.cpp and whole_file_win32.cpp.
#include "platform/services/whole_file.h"

#include <cerrno>

#include "platform/services/whole_file_calls.h"

namespace fw {

namespace {
using Problem = WholeFileRead::Problem;

WholeFileRead failed(Problem problem, int error = 0) {
    WholeFileRead result;
    result.problem = problem;
    result.error = error;
    return result;
}

// The type and size come from the open file, so nothing swapped in at the name after the open
// can pass the checks.
WholeFileRead read_open_file(whole_file_calls::Handle file, std::size_t max_size) {
    int error = 0;
    const auto size = whole_file_calls::regular_size(file, error);
    if (!size) return error != 0 ? failed(Problem::CannotRead, error) : failed(Problem::NotRegular);
    if (*size > max_size) return failed(Problem::TooLarge);
    WholeFileRead result;
    result.bytes.reserve(static_cast<std::size_t>(*size));
    char buf[65536];
    for (;;) {
        const long long n = whole_file_calls::read_some(file, buf, sizeof buf, error);
        if (n < 0) return failed(Problem::CannotRead, error);
        if (n == 0) return result;
        result.bytes.append(buf, static_cast<std::size_t>(n));
        if (result.bytes.size() > max_size) return failed(Problem::TooLarge);
    }
}
}  // namespace

WholeFileRead read_whole_file(const std::string& path, std::size_t max_size) {
    int error = 0;
    const auto file = whole_file_calls::open_for_reading(path, error);
    if (!file) return failed(Problem::CannotOpen, error);
    WholeFileRead result = read_open_file(*file, max_size);
    if (!whole_file_calls::close(*file, error) && result.problem == Problem::None) {
        return failed(Problem::CannotClose, error);
    }
    return result;
}

bool write_whole(std::intptr_t file, const char* data, std::size_t size) {
    while (size > 0) {
        const long long n = whole_file_calls::write_some(file, data, size);
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace fw
