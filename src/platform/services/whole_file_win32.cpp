#include <windows.h>

#include "platform/services/whole_file_calls.h"
#include "platform/services/wide_path.h"

namespace fw::whole_file_calls {
namespace {
HANDLE handle_of(Handle file) {
    return reinterpret_cast<HANDLE>(file);
}
int last_errno() {
    return errno_from_windows(GetLastError());
}
}  // namespace

std::optional<Handle> open_for_reading(const std::string& path, int& error) {
    // Others may read along, and replace or remove the file while it is read: a save that
    // lands meanwhile must not fail because of this reader.
    const HANDLE file = CreateFileW(wide_path(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return error = last_errno(), std::nullopt;
    return reinterpret_cast<Handle>(file);
}

// Only disk files count: CON, NUL, COM1 and pipes are devices.
std::optional<unsigned long long> regular_size(Handle file, int& error) {
    error = 0;
    if (GetFileType(handle_of(file)) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_of(file), &info))
        return error = last_errno(), std::nullopt;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

long long read_some(Handle file, char* into, std::size_t size, int& error) {
    DWORD n = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(handle_of(file), into, chunk, &n, nullptr)) return error = last_errno(), -1;
    return n;
}

bool close(Handle file, int& error) {
    if (CloseHandle(handle_of(file))) return true;
    error = last_errno();
    return false;
}

// Windows says why nothing was written too: write_whole calls that a full disk.
long long write_some(Handle file, const char* data, std::size_t size) {
    DWORD n = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(handle_of(file), data, chunk, &n, nullptr)) return -1;
    if (n == 0) SetLastError(ERROR_DISK_FULL);
    return n;
}

}  // namespace fw::whole_file_calls
