#include <windows.h>
#include <io.h>

#include <cerrno>

#include "platform/services/whole_file.h"
#include "platform/services/wide_path.h"

namespace fw {

namespace {
using Problem = WholeFileRead::Problem;

WholeFileRead failed(Problem problem, int error = 0) {
    WholeFileRead result;
    result.problem = problem;
    result.error = error;
    return result;
}

WholeFileRead failed_now(Problem problem) {
    return failed(problem, errno_from_windows(GetLastError()));
}

// The type and size come from the open handle, so nothing swapped in at the name after the
// open can pass the checks. Only disk files count: CON, NUL, COM1 and pipes are devices.
WholeFileRead read_open_file(HANDLE file, std::size_t max_size) {
    if (GetFileType(file) != FILE_TYPE_DISK) return failed(Problem::NotRegular);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return failed_now(Problem::CannotRead);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return failed(Problem::NotRegular);
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > max_size) return failed(Problem::TooLarge);
    WholeFileRead result;
    result.bytes.reserve(static_cast<std::size_t>(size));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buf, sizeof buf, &n, nullptr)) return failed_now(Problem::CannotRead);
        if (n == 0) return result;
        result.bytes.append(buf, n);
        if (result.bytes.size() > max_size) return failed(Problem::TooLarge);
    }
}
}  // namespace

WholeFileRead read_whole_file(const std::string& path, std::size_t max_size) {
    // Others may read along, and replace or remove the file while it is read: a save that
    // lands meanwhile must not fail because of this reader.
    const HANDLE file = CreateFileW(wide_path(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed_now(Problem::CannotOpen);
    WholeFileRead result = read_open_file(file, max_size);
    if (!CloseHandle(file) && result.problem == Problem::None) {
        return failed_now(Problem::CannotClose);
    }
    return result;
}

bool write_whole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const unsigned int chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
        const int n = ::_write(fd, data, chunk);
        if (n < 0 && errno == EINTR) continue;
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
