// Screenshots on Windows: a new file through a UTF-16 path, never over an existing one.
#include <windows.h>

#include <stdexcept>

#include "platform/services/wide_path.h"
#include "platform/support/screenshot.h"

namespace fw {

const char Screenshot::PathSeparator = '\\';
const char* const Screenshot::NoFolderReason = "no pictures folder to keep pictures in";

std::tm Screenshot::local_time(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

bool Screenshot::write_new_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::wstring wide = wide_path(path);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
        throw std::runtime_error("cannot create " + path + ": " + windows_error_text(error));
    }
    DWORD written = 0;
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                 nullptr) &&
                       written == bytes.size();
    const DWORD error = wrote ? ERROR_SUCCESS : GetLastError();
    if (!CloseHandle(file) || !wrote) {
        DeleteFileW(wide.c_str());
        throw std::runtime_error("cannot write " + path + ": " +
                                 windows_error_text(wrote ? GetLastError() : error));
    }
    return true;
}

}  // namespace fw
