// The lock on Windows: a byte range of a file in the save's folder, locked with LockFileEx, since
// Windows locks no folder. Windows drops it with the process, however the process ends. The
// handle is kept as a C runtime descriptor, so that the class looks the same on every system.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "platform/services/wide_path.h"
#include "platform/support/instance_lock.h"

namespace fw {
namespace {

constexpr const char* LockFileName = "purrholm.lock";

// The lock file is never written, so a read-only one locks as well. Others may open it, so
// that a second copy reaches the lock and learns who holds it.
HANDLE open_lock_file(const std::wstring& path) {
    constexpr DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, Share, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return file;
    return CreateFileW(path.c_str(), GENERIC_READ, Share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

InstanceLock::InstanceLock(const std::string& folder) {
    lock(folder + LockFileName);
    if (state_ != State::Held && fd_ >= 0) {
        ::_close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::_close(fd_);
}

void InstanceLock::lock(const std::string& path) {
    const HANDLE file = open_lock_file(wide_path(path));
    if (file == INVALID_HANDLE_VALUE) {
        reason_ = "cannot open " + path + ": " + windows_error_text(GetLastError());
        return;
    }
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(file);
        reason_ = "cannot open " + path + ": out of descriptors";
        return;
    }
    // CON, NUL and the like are devices, where a lock means nothing.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        reason_ = "not a regular file: " + path;
        return;
    }
    OVERLAPPED first_byte{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &first_byte)) {
        state_ = State::Held;
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        state_ = State::HeldElsewhere;
    } else {
        reason_ = "cannot lock " + path + ": " + windows_error_text(error);
    }
}

}  // namespace fw
