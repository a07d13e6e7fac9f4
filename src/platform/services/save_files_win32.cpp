// The save store's file calls on Windows: the same guarantees as on POSIX, through Win32 calls
// on UTF-16 paths. A save writes the temporary twin, flushes it to the disk and moves it over
// the main file in one step; a crash at any point leaves one complete document readable.
#include <windows.h>

#include <cstring>
#include <utility>

#include "platform/services/save_files.h"
#include "platform/services/save_storage.h"
#include "platform/services/whole_file.h"
#include "platform/services/wide_path.h"

namespace fw::save_files {
namespace {

// How long a save waits for another program (a virus scanner, an indexer, a backup tool) that
// holds the temporary file or the main file open.
constexpr int BusyRetries = 40;
constexpr DWORD BusyRetryMilliseconds = 25;

// What the player can do something about, from Windows' error code.
std::string reason_for(DWORD error, const std::string& path) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "the disk is full";
        case ERROR_WRITE_PROTECT:
            return "the disk is read-only";
        case ERROR_ACCESS_DENIED:
            return "no permission to write " + path;
        default:
            return windows_error_text(error) + " (" + path + ")";
    }
}

// Whether the tests' seam fails this call; GetLastError then says how.
bool faulted(const char* call) {
    const CallFault fault = call_fault(call);
    if (fault != CallFault::None)
        SetLastError(fault == CallFault::DiskFull ? ERROR_DISK_FULL : ERROR_IO_DEVICE);
    return fault != CallFault::None;
}

[[noreturn]] void fail(const std::string& what, const std::string& path,
                       DWORD error = GetLastError()) {
    throw StorageError(what + " " + path + ": " + windows_error_text(error),
                       reason_for(error, path));
}

bool busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// Runs the call until it succeeds or fails for a reason other than another program's hold.
template <typename Call>
bool retry_while_busy(Call call) {
    for (int attempt = 0;; ++attempt) {
        if (call()) return true;
        const DWORD error = GetLastError();
        if (!busy(error) || attempt >= BusyRetries) {
            SetLastError(error);
            return false;
        }
        Sleep(BusyRetryMilliseconds);
    }
}

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const { return handle_; }

    // Closes it without a word, for a file about to be removed anyway.
    void discard() {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }

    void close(const std::string& path) {
        const bool closed = CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        if (faulted("close") || !closed) fail("cannot close", path);
    }

  private:
    HANDLE handle_;
};

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide_path(path).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return data;
}

// Moves the file to a name that nothing else holds, or over the main file, and has the
// directory entry on the disk before it returns.
void move_file(const std::string& from, const std::string& to, DWORD flags) {
    const std::wstring wide_from = wide_path(from), wide_to = wide_path(to);
    if (!retry_while_busy([&] {
            return !faulted("rename") && MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                                                     flags | MOVEFILE_WRITE_THROUGH) != 0;
        })) {
        fail("cannot rename " + from + " to", to);
    }
}

// The temporary name is ours alone. Whatever stands there goes: a read-only file, a symbolic
// link, a junction (removed itself, never what it points at). A real folder stays, and the
// exclusive create that follows reports it.
void clear_temporary(const std::string& path) {
    const auto data = attributes(path);
    if (!data) return;
    const std::wstring wide = wide_path(path);
    const DWORD kind = data->dwFileAttributes;
    if (kind & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (kind & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryW(wide.c_str());
        } else {
            DeleteFileW(wide.c_str());
        }
        return;
    }
    if (kind & FILE_ATTRIBUTE_DIRECTORY) return;
    if (kind & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (faulted("unlink")) return;
    retry_while_busy(
        [&] { return DeleteFileW(wide.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND; });
}

// A new file at the temporary name, never one that is already there, never through a link.
HANDLE create_temporary(const std::string& path) {
    const std::wstring wide = wide_path(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    // A file that another program still held when it was deleted keeps its name until it closes.
    retry_while_busy([&] {
        if (faulted("open")) return false;
        handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    if (handle == INVALID_HANDLE_VALUE) fail("cannot create", path);
    return handle;
}

}  // namespace

bool is_regular_file(const std::string& path) {
    const auto data = attributes(path);
    return data && !(data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool holds_own_text(const std::string& path) {
    const auto data = attributes(path);
    constexpr DWORD NotOwnFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return data && !(data->dwFileAttributes & NotOwnFile) &&
           (data->nFileSizeHigh != 0 || data->nFileSizeLow != 0);
}

bool exists(const std::string& path) {
    return attributes(path).has_value();
}

// Whatever the step, the player is told the save could not be read.
void fail_to_read(const char*, const std::string& path, int error) {
    throw StorageError("cannot read " + path + ": " + std::strerror(error),
                       std::string(std::strerror(error)) + " (" + path + ")");
}

void write_new_file(const std::string& path, const std::string& text) {
    FileHandle file(create_temporary(path));
    try {
        const auto handle = reinterpret_cast<std::intptr_t>(file.get());
        if (faulted("write") || !write_whole(handle, text.data(), text.size())) {
            fail("cannot write", path);
        }
        if (faulted("sync") || !FlushFileBuffers(file.get())) fail("cannot sync", path);
        file.close(path);
    } catch (...) {
        file.discard();
        remove_file(path);
        throw;
    }
}

void replace(const std::string& main, const std::string& tmp, const std::string& text) {
    clear_temporary(tmp);
    write_new_file(tmp, text);
    move_file(tmp, main, MOVEFILE_REPLACE_EXISTING);
}

void put_twin_in_place(const std::string& main, const std::string& tmp, const std::string&) {
    move_file(tmp, main, MOVEFILE_REPLACE_EXISTING);
}

void move_aside(const std::string& from, const std::string& to) {
    move_file(from, to, 0);
}

// MOVEFILE_WRITE_THROUGH has put every move on the disk already.
void sync_folder(const std::string&) {}

void remove_file(const std::string& path) {
    if (!faulted("unlink")) DeleteFileW(wide_path(path).c_str());
}

}  // namespace fw::save_files
