/*
 * Converts paths between UTF-8 and UTF-16, and turns Windows error codes into errno values or
 * printable text. Both conversions call Windows twice, first without a buffer to learn the length,
 * then to fill a string of that length. Error text arrives as UTF-16 and goes through the same
 * conversion.
 */
#include "platform/services/wide_path.h"

#include <windows.h>

#include <cerrno>

namespace fw {

std::wstring wide_path(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so an empty path is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    // The length was passed explicitly, so count includes no terminating null.
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
    return wide;
}

std::string utf8_path(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

int errno_from_windows(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        default:
            return EIO;
    }
}

std::string windows_error_text(unsigned long error) {
    wchar_t* text = nullptr;
    // Windows allocates the buffer, which LocalFree must release. Inserts are ignored because no
    // arguments are passed for placeholders such as %1.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                        FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageW(flags, nullptr, error, 0,
                                        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string line = length ? utf8_path(std::wstring(text, length)) : "";
    if (text) LocalFree(text);
    // Strips the message's ending: "Access is denied.\r\n" becomes "Access is denied".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == '.')) {
        line.pop_back();
    }
    // A code without a system message still gives the reader its number.
    if (line.empty()) line = "Windows error " + std::to_string(error);
    return line;
}

}  // namespace fw
